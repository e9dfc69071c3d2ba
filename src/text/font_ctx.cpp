/*
 * Sets up and releases the HarfBuzz and ICU objects that layout reuses between calls, and forwards
 * the family queries to the registry.
 */
#include "text/font_ctx.h"

#include "text/font_ctx_p.h"

namespace text {

FontCtx::Impl::Impl() {
    buffer = hb_buffer_create();
    UErrorCode err = U_ZERO_ERROR;
    bidi_paragraph = ubidi_open();
    bidi_line = ubidi_open();
    // Root locale: no language-specific tailoring, as no locale is set.
    breaker = ubrk_open(UBRK_LINE, "", nullptr, 0, &err);
    if (U_FAILURE(err)) breaker = nullptr;
}

FontCtx::Impl::~Impl() {
    hb_buffer_destroy(buffer);
    if (breaker) ubrk_close(breaker);
    if (bidi_line) ubidi_close(bidi_line);
    if (bidi_paragraph) ubidi_close(bidi_paragraph);
}

FontCtx::FontCtx() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete, as unique_ptr needs to delete it.
FontCtx::~FontCtx() = default;
// Moving hands over the Impl and leaves the source null, so its family queries must not be called
// afterwards.
FontCtx::FontCtx(FontCtx&&) noexcept = default;
FontCtx& FontCtx::operator=(FontCtx&&) noexcept = default;

const std::string& FontCtx::default_family() const { return impl_->registry.default_family(); }

const std::map<std::string, std::string, std::less<>>& FontCtx::families() const {
    return impl_->registry.families();
}

}  // namespace text

// The live preview on GTK: a drawing area in the window's overlay, above the
// web view, at the page's placeholder rectangle. Input passes through it to
// the page; it paints the last presented frame scaled to its own size.
#pragma once

#include <gtk/gtk.h>

#include "app/host.h"

namespace app::host {

class PreviewWidget final : public PreviewView {
public:
    explicit PreviewWidget(GtkOverlay* overlay);
    ~PreviewWidget() override;

    void reposition(double x, double y, double w, double h, double scale) override;
    void detach() override;
    void set_alpha(double alpha) override;
    void show(const render::RenderSurface& surface) override;

private:
    static gboolean on_draw(GtkWidget* widget, cairo_t* cr, gpointer self);

    GtkOverlay* overlay_;
    GtkWidget* area_;
    cairo_surface_t* frame_ = nullptr;  // copy of the last presented frame
    bool attached_ = true;
};

}  // namespace app::host

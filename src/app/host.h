// What the commands need of the desktop host: events to the page, the main
// thread, the data and resource folders, and the native preview widget. The
// GTK host implements it; tests use a fake.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/reply.h"
#include "render/render_surface.h"
#include "util/result.h"

namespace app {

// The preview's native view: a click-through widget laid over the page at the
// placeholder's rectangle (CSS pixels relative to the web view). Main thread only.
class PreviewView {
public:
    virtual ~PreviewView() = default;
    virtual void reposition(double x, double y, double w, double h, double scale) = 0;
    // Takes the widget off the window; the view stays alive until dropped.
    virtual void detach() = 0;
    virtual void set_alpha(double alpha) = 0;
    // Shows the surface's newly presented front buffer.
    virtual void show(const render::RenderSurface& surface) = 0;
};

class Host {
public:
    virtual ~Host() = default;
    // Pushes an event to the page; `payload` is JSON text. Any thread; a
    // failure to deliver is the host's to swallow.
    virtual void emit(const std::string& name, const std::string& payload) = 0;
    // A sink for threads that may outlive a command (service readers): by
    // default it calls emit() on this host.
    using EventFn = std::function<void(const std::string& name, const std::string& payload)>;
    virtual EventFn event_sink() {
        return [this](const std::string& n, const std::string& p) { emit(n, p); };
    }
    // Runs `fn` on the main thread (at once when already there) and waits.
    virtual Reply on_main(std::function<Reply()> fn) = 0;
    virtual bool on_main_thread() const = 0;
    // The per-user application data folder.
    virtual util::Result<std::filesystem::path> data_dir() const = 0;
    // The folder that holds the resource folder "align-service".
    virtual std::filesystem::path resource_dir() const = 0;
    // The window's scale factor (device pixels per CSS pixel).
    virtual tl::expected<double, std::string> scale_factor() = 0;
    virtual tl::expected<std::unique_ptr<PreviewView>, std::string> create_preview_view(double scale) = 0;
    // The running program's version and the updater's endpoint template.
    virtual std::string version() const = 0;
    virtual std::string update_endpoint() const = 0;
};

}  // namespace app

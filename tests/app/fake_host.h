// A host without a window for the command tests: events are recorded, main
// thread work runs inline, the preview view records what it was told.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app/host.h"

namespace apptest {

// Lives apart from the view because the view is handed over to the code under test; the log can
// still be read after the view is gone.
struct ViewLog {
    std::vector<std::string> calls;
    double alpha = 1.0;
    int shown = 0;
};

class FakeView final : public app::PreviewView {
public:
    explicit FakeView(ViewLog& log) : log_(log) {}
    void reposition(double x, double y, double w, double h, double scale) override {
        // Coordinates are cut to whole numbers, so 10.9 is logged as 10, as in "reposition 10 20
        // 300 200 @2".
        log_.calls.push_back("reposition " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " +
                             std::to_string(int(w)) + " " + std::to_string(int(h)) + " @" + std::to_string(int(scale)));
    }
    void detach() override { log_.calls.push_back("detach"); }
    void set_alpha(double alpha) override { log_.alpha = alpha; }
    void show(const render::RenderSurface&) override { ++log_.shown; }

private:
    // A reference, so the log must outlive the view.
    ViewLog& log_;
};

class FakeHost final : public app::Host {
public:
    explicit FakeHost(std::filesystem::path data) : data_(std::move(data)) {}

    void emit(const std::string& name, const std::string& payload) override {
        // Locked here and in events(), which returns a copy, so a test can read the list while
        // another thread emits.
        std::lock_guard g(mutex_);
        events_.emplace_back(name, payload);
    }
    // Runs on the calling thread, whichever it is; on_main_thread() answers true to match.
    app::Reply on_main(std::function<app::Reply()> fn) override { return fn(); }
    bool on_main_thread() const override { return true; }
    util::Result<std::filesystem::path> data_dir() const override { return data_; }
    std::filesystem::path resource_dir() const override { return data_ / "resources"; }
    tl::expected<double, std::string> scale_factor() override { return 2.0; }
    // Each view made by one host writes to the same log inside that host, so the host must outlive
    // its views. The scale passed in is ignored.
    tl::expected<std::unique_ptr<app::PreviewView>, std::string> create_preview_view(double) override {
        ++views_made;
        return std::unique_ptr<app::PreviewView>(std::make_unique<FakeView>(view));
    }
    std::string version() const override { return "0.1.0"; }
    std::string update_endpoint() const override { return endpoint; }

    std::vector<std::pair<std::string, std::string>> events() {
        std::lock_guard g(mutex_);
        return events_;
    }

    ViewLog view;
    int views_made = 0;
    // Tests of the update check point it at a server of their own.
    std::string endpoint;

private:
    std::filesystem::path data_;
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> events_;
};

}  // namespace apptest

// The desktop host on GTK 3 + WebKitGTK 4.1: one window with the editor page
// served from memory (scheme "sorvel"), the script bridge for commands and
// the save dialog, events evaluated into the page, and the preview overlay.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/host/script_dialog.h"
#include "app/host.h"

namespace app::host {

inline constexpr const char* kScheme = "sorvel";
inline constexpr const char* kPageUrl = "sorvel://localhost/index.html";

// The web view as the event pushers see it: cleared when the window goes,
// so late events from worker threads are dropped instead of touching it.
struct PageLink {
    std::mutex mutex;
    WebKitWebView* view = nullptr;
};

class GtkHost final : public Host {
public:
    GtkHost();
    ~GtkHost() override;

    // Creates the window "main" (not shown yet) with its web view and overlay.
    void create_window();
    // Serves the bridge with `dispatcher`, loads the page and shows the window.
    void start(Dispatcher& dispatcher);
    GtkWindow* window() const { return window_; }
    // After the main loop has ended: runs what other threads queued for the
    // main thread so far and drops whatever they queue from now on (a reply
    // to a page that has gone, an event for it), so no closure waits for a
    // loop that no longer runs and none runs on a thread of its own.
    void close_main_queue();

    void emit(const std::string& name, const std::string& payload) override;
    EventFn event_sink() override;
    Reply on_main(std::function<Reply()> fn) override;
    bool on_main_thread() const override { return std::this_thread::get_id() == main_thread_; }
    util::Result<std::filesystem::path> data_dir() const override;
    std::filesystem::path resource_dir() const override;
    tl::expected<double, std::string> scale_factor() override;
    tl::expected<std::unique_ptr<PreviewView>, std::string> create_preview_view(double scale) override;
    std::string version() const override;
    std::string update_endpoint() const override;

private:
    static void serve_scheme(WebKitURISchemeRequest* request, gpointer self);
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                               gpointer self);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer self);
    static gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* request, gpointer self);
    static gboolean on_file_chooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer self);
    void start_close_bound();
    void close_bound_reached();
    void finish_closing();
    void keep_open();  // the page refused the close: its edits could not be saved
    // Termination signals close the window as its close button does, so the
    // page saves its last edit first; a second signal closes at once.
    void close_on_signals();
    void stop_closing_on_signals();
    void close_from_signal();
    void save_dialog(const nlohmann::json& args, WebKitScriptMessageReply* reply, JSCContext* js);

    std::thread::id main_thread_;
    std::shared_ptr<PageLink> link_ = std::make_shared<PageLink>();
    GtkWindow* window_ = nullptr;
    GtkOverlay* overlay_ = nullptr;
    WebKitWebView* view_ = nullptr;
    Dispatcher* dispatcher_ = nullptr;
    int last_x_ = 0, last_y_ = 0;
    bool placed_ = false;
    bool closing_ = false;      // the page was asked to save before the window goes
    guint close_timeout_ = 0;   // the bound on that wait
    bool page_checked_ = false;  // the page was asked for a sign of life at the last bound
    std::unique_ptr<ScriptDialog> script_dialog_;  // the page's open alert, confirm or prompt
    GtkNativeDialog* file_dialog_ = nullptr;       // the open file chooser (export, thumbnail, file fields)
    std::vector<std::pair<int, guint>> signal_sources_;  // signal number, its main-loop source
};

}  // namespace app::host

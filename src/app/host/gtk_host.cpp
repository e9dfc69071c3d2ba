#include "app/host/gtk_host.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <future>
#include <utility>
#include <vector>
#include <unistd.h>

#include <glib-unix.h>
#include <libsoup/soup.h>

#include "align/align_env.h"
#include "app/args.h"
#include "app/config.h"
#include "app/host/preview_widget.h"
#include "app/page_assets.h"
#include "app/save_path.h"
#include "json/writer.h"

namespace app::host {
namespace {

// How long a closing window waits for the page to save its last edit, and
// then for a sign that the page is still alive before it is taken for hung.
constexpr guint kCloseWaitMs = 5000;
constexpr const char* kHostKey = "sorvel-host";  // the window's link back to its host

// Closures handed to the main loop from other threads. Once the loop has
// ended (the window is gone) a closure is dropped unrun instead.
struct MainQueue {
    std::mutex mutex;
    bool closed = false;
    std::atomic<std::size_t> pending{0};  // queued and not yet run (nor dropped)
};

MainQueue& main_queue() {
    static MainQueue queue;
    return queue;
}

// Runs `fn` once on the main thread, from its main loop. Always queued, never
// run in the caller: the web view, its replies and script values belong to
// the main thread, and a worker that took the idle main context to run `fn`
// itself (as g_main_context_invoke does once the loop has ended) would touch
// WebKit's script engine from two threads at once. A closure that never runs
// is dropped, which breaks a promise it holds.
void invoke_on_main(std::function<void()> fn) {
    auto& queue = main_queue();
    std::lock_guard g(queue.mutex);
    if (queue.closed) return;
    auto* heap = new std::function<void()>(std::move(fn));
    queue.pending.fetch_add(1);
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        heap, [](gpointer data) {
            delete static_cast<std::function<void()>*>(data);
            main_queue().pending.fetch_sub(1);
        });
    g_source_attach(source, nullptr);
    g_source_unref(source);
}

void evaluate(const std::shared_ptr<PageLink>& link, std::string script) {
    invoke_on_main([link, script = std::move(script)] {
        std::lock_guard g(link->mutex);
        if (!link->view) return;
        webkit_web_view_evaluate_javascript(link->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                            nullptr);
    });
}

void push_event(const std::shared_ptr<PageLink>& link, const std::string& name, const std::string& payload) {
    evaluate(link, "window.__sorvelEmit && window.__sorvelEmit(" + json::quote(name) + "," + payload + ");");
}

#ifdef SORVEL_TEST_HOOKS
// Test hook: the window tests' copy of the program ends at once, with a word,
// when a page call is answered anywhere but on the main thread.
std::thread::id g_main_thread;
#endif

// Answers one bridge call on the main thread: a value as JSON text, or a rejection.
void answer(WebKitScriptMessageReply* reply, JSCContext* js, const Reply& result) {
#ifdef SORVEL_TEST_HOOKS
    if (std::this_thread::get_id() != g_main_thread) {
        std::fputs("E2E error: a page call was answered off the main thread\n", stderr);
        std::abort();
    }
#endif
    if (result) {
        // In the message's own context (held until this answer): a second
        // script engine in this process would only add heaps and threads.
        GBytes* text = g_bytes_new_static(result->data(), result->size());
        JSCValue* v = jsc_value_new_string_from_bytes(js, text);
        g_bytes_unref(text);
        webkit_script_message_reply_return_value(reply, v);
        g_object_unref(v);
    } else {
        webkit_script_message_reply_return_error_message(reply, result.error().c_str());
    }
}

std::string js_text(JSCValue* v) {
    GBytes* bytes = jsc_value_to_string_as_bytes(v);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string out(data ? data : "", size);
    g_bytes_unref(bytes);
    return out;
}

// A command's JSON text, then the Base64 texts of the files it carries (see
// attach_base64_parts); none when the message is neither a text nor a list of texts.
std::vector<std::string> message_texts(JSCValue* value) {
    if (jsc_value_is_string(value)) return {js_text(value)};
    std::vector<std::string> texts;
    if (!jsc_value_is_array(value)) return texts;
    JSCValue* length = jsc_value_object_get_property(value, "length");
    const int n = jsc_value_to_int32(length);
    g_object_unref(length);
    for (int i = 0; i < n; ++i) {
        JSCValue* item = jsc_value_object_get_property_at_index(value, static_cast<guint>(i));
        const bool text = jsc_value_is_string(item);
        if (text) texts.push_back(js_text(item));
        g_object_unref(item);
        if (!text) return {};
    }
    return texts;
}

// The window a view's page answer is for, reached through the view (kept
// alive by the call) rather than the host; null once the window has gone.
GtkWidget* open_window_of(GObject* view) {
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    return GTK_IS_WINDOW(top) && gtk_widget_get_realized(top) ? top : nullptr;
}

GtkHost* host_of(GtkWidget* window) {
    return window ? static_cast<GtkHost*>(g_object_get_data(G_OBJECT(window), kHostKey)) : nullptr;
}

bool from_page(WebKitWebView* view) {
    const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
    return is_page_uri(uri);
}

}  // namespace

GtkHost::GtkHost() : main_thread_(std::this_thread::get_id()) {
#ifdef SORVEL_TEST_HOOKS
    g_main_thread = main_thread_;
#endif
}

GtkHost::~GtkHost() {
    if (close_timeout_ != 0) g_source_remove(close_timeout_);
    std::lock_guard g(link_->mutex);
    link_->view = nullptr;
}

void GtkHost::create_window() {
    WebKitWebContext* context = webkit_web_context_get_default();
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
    webkit_web_context_register_uri_scheme(context, kScheme, serve_scheme, this, nullptr);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "sorvel", nullptr);
    g_signal_connect(content, "script-message-with-reply-received::sorvel", G_CALLBACK(on_message), this);

    // Media play only through the editor's own controls: WebKit's autoplay
    // guard, meant for web pages, would refuse or pause the song whenever it
    // does not count the press of Play as the user's (after Save As's prompt,
    // for one).
    WebKitWebsitePolicies* policies = webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                         content, "website-policies", policies, nullptr));
    g_object_unref(policies);
    g_object_unref(content);
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(on_script_dialog), this);
    g_signal_connect(view_, "run-file-chooser", G_CALLBACK(on_file_chooser), this);
#ifdef SORVEL_TEST_HOOKS
    // Test hook, built only into the window tests' copy of the program: the
    // end-to-end test drives the real bridge from a script of its own,
    // evaluated once the page has loaded, and reads the page's console on
    // standard output.
    if (const char* script = getenv("SORVEL_TEST_SCRIPT"); script && *script) {
        webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
        g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer) {
                             if (event != WEBKIT_LOAD_FINISHED) return;
                             gchar* text = nullptr;
                             if (g_file_get_contents(getenv("SORVEL_TEST_SCRIPT"), &text, nullptr, nullptr)) {
                                 webkit_web_view_evaluate_javascript(view, text, -1, nullptr, nullptr, nullptr,
                                                                     nullptr, nullptr);
                                 g_free(text);
                             }
                         }),
                         nullptr);
    }
#endif

    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, std::string(config::kProductName).c_str());
    gtk_window_set_default_size(window_, config::kWindowWidth, config::kWindowHeight);
    gtk_widget_set_name(GTK_WIDGET(window_), std::string(config::kWindowLabel).c_str());
    overlay_ = GTK_OVERLAY(gtk_overlay_new());
    gtk_container_add(GTK_CONTAINER(overlay_), GTK_WIDGET(view_));
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(overlay_));
    g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
    g_object_set_data(G_OBJECT(window_), kHostKey, this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
    std::lock_guard g(link_->mutex);
    link_->view = view_;
}

void GtkHost::start(Dispatcher& dispatcher) {
    dispatcher_ = &dispatcher;
    webkit_web_view_load_uri(view_, kPageUrl);
    gtk_widget_show_all(GTK_WIDGET(window_));
    close_on_signals();
}

void GtkHost::close_on_signals() {
    for (int signum : {SIGTERM, SIGINT, SIGHUP}) {
        // A signal the starter chose to ignore (nohup, a background job's
        // Ctrl+C) stays ignored.
        struct sigaction inherited {};
        if (sigaction(signum, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        const guint source = g_unix_signal_add(signum, +[](gpointer host) -> gboolean {
            static_cast<GtkHost*>(host)->close_from_signal();
            return G_SOURCE_CONTINUE;
        }, this);
        signal_sources_.emplace_back(signum, source);
    }
}

void GtkHost::close_from_signal() {
    // An open dialog's modal grab keeps the close from reaching the window,
    // and a question the page waits on holds its script. Both are answered
    // Cancel, which changes nothing and keeps the edits in the page; the page
    // can then save them or say why it cannot.
    if (script_dialog_) script_dialog_->cancel();
    if (GtkNativeDialog* dialog = file_dialog_) {
        gtk_native_dialog_hide(dialog);
        g_signal_emit_by_name(dialog, "response", GTK_RESPONSE_CANCEL);
    }
    if (window_) gtk_window_close(window_);
}

void GtkHost::stop_closing_on_signals() {
    // Once the window is gone a signal ends the program again as usual (the
    // exports it may still wait for included).
    for (const auto& [signum, source] : signal_sources_) {
        g_source_remove(source);
        std::signal(signum, SIG_DFL);
    }
    signal_sources_.clear();
}

void GtkHost::close_main_queue() {
    {
        auto& queue = main_queue();
        std::lock_guard g(queue.mutex);
        queue.closed = true;
    }
    // What was queued before runs here, on this thread; what comes later is dropped.
    while (main_queue().pending.load() > 0) g_main_context_iteration(nullptr, TRUE);
}

void GtkHost::emit(const std::string& name, const std::string& payload) { push_event(link_, name, payload); }

Host::EventFn GtkHost::event_sink() {
    return [link = link_](const std::string& n, const std::string& p) { push_event(link, n, p); };
}

Reply GtkHost::on_main(std::function<Reply()> fn) {
    if (on_main_thread()) return fn();
    auto promise = std::make_shared<std::promise<Reply>>();
    auto result = promise->get_future();
    invoke_on_main([promise, fn = std::move(fn)] { promise->set_value(fn()); });
    promise.reset();  // only the posted closure keeps it: dropping it unrun breaks the channel
    try {
        return result.get();
    } catch (const std::future_error&) {
        return reject("receiving on a closed channel");
    }
}

util::Result<std::filesystem::path> GtkHost::data_dir() const { return util::app_data_dir(config::kIdentifier); }

std::filesystem::path GtkHost::resource_dir() const {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    auto cwd = std::filesystem::current_path(ec);
    if (auto root = align::find_resource_root(exe.empty() ? std::nullopt : std::optional(exe),
                                              cwd.empty() ? std::nullopt : std::optional(cwd)))
        return *root;
    return exe.parent_path();
}

tl::expected<double, std::string> GtkHost::scale_factor() {
    if (!view_) return tl::unexpected(std::string("the window is gone"));
    return static_cast<double>(gtk_widget_get_scale_factor(GTK_WIDGET(view_)));
}

tl::expected<std::unique_ptr<PreviewView>, std::string> GtkHost::create_preview_view(double) {
    if (!on_main_thread()) return tl::unexpected(std::string("create_preview_view must run on the main thread"));
    if (!overlay_) return tl::unexpected(std::string("the web view is not attached to a window yet"));
    return std::unique_ptr<PreviewView>(std::make_unique<PreviewWidget>(overlay_));
}

std::string GtkHost::version() const { return std::string(config::kVersion); }
std::string GtkHost::update_endpoint() const { return std::string(config::update_endpoint()); }

void GtkHost::serve_scheme(WebKitURISchemeRequest* request, gpointer) {
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto asset = find_page_asset(path ? path : "/");
    util::Result<std::vector<std::uint8_t>> body = util::fail("not found");
    if (asset) body = brotli_decompress(asset->brotli);
    if (!asset || !body) {
        GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s: %s", path ? path : "",
                                    asset ? body.error().message().c_str() : "not found");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    const auto size = static_cast<gint64>(body->size());
    auto* bytes_vec = new std::vector<std::uint8_t>(std::move(*body));
    GBytes* bytes = g_bytes_new_with_free_func(bytes_vec->data(), bytes_vec->size(),
                                               [](gpointer d) { delete static_cast<std::vector<std::uint8_t>*>(d); },
                                               bytes_vec);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
    webkit_uri_scheme_response_set_content_type(response, std::string(asset->mime).c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy", std::string(config::csp()).c_str());
    soup_message_headers_append(headers, "Content-Type", std::string(asset->mime).c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

gboolean GtkHost::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer data) {
    auto* self = static_cast<GtkHost*>(data);
    JSCContext* js = jsc_value_get_context(value);
    // Only the embedded page may drive the back end.
    if (!from_page(self->view_)) {
        webkit_script_message_reply_return_error_message(reply, "bridge calls are accepted only from the editor page");
        return TRUE;
    }
    std::vector<std::string> texts = message_texts(value);
    if (texts.empty()) {
        webkit_script_message_reply_return_error_message(reply, "invalid IPC message: expected JSON text");
        return TRUE;
    }
    auto message = nlohmann::json::parse(texts.front(), nullptr, false);
    texts.erase(texts.begin());
    if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) {
        webkit_script_message_reply_return_error_message(reply, "invalid IPC message: expected {\"cmd\", \"args\"}");
        return TRUE;
    }
    const std::string cmd = message["cmd"].get<std::string>();
    nlohmann::json args = message.contains("args") ? std::move(message["args"]) : nlohmann::json::object();
    attach_base64_parts(args, texts);
    if (cmd == "plugin:dialog|save") {
        self->save_dialog(args, reply, js);
        return TRUE;
    }
    if (!self->dispatcher_) {
        webkit_script_message_reply_return_error_message(reply, "the editor is not ready yet");
        return TRUE;
    }
    webkit_script_message_reply_ref(reply);
    g_object_ref(js);
    self->dispatcher_->dispatch(cmd, std::move(args), [self, reply, js](Reply result) {
        auto deliver = [reply, js, result = std::move(result)] {
            answer(reply, js, result);
            webkit_script_message_reply_unref(reply);
            g_object_unref(js);
        };
        if (self->on_main_thread()) deliver();
        else invoke_on_main(std::move(deliver));
    });
    return TRUE;
}

void GtkHost::save_dialog(const nlohmann::json& args, WebKitScriptMessageReply* reply, JSCContext* js) {
    const auto text = [&](const char* key) {
        auto it = args.find(key);
        return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        text("title").c_str(), window_, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    // Modal: the window takes no input while it is open, so no second dialog
    // (a second export) can be opened behind it.
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    const std::filesystem::path def = text("defaultPath");
    if (!def.empty()) {
        std::error_code ec;
        if (def.has_parent_path() && std::filesystem::is_directory(def.parent_path(), ec))
            gtk_file_chooser_set_current_folder(chooser, def.parent_path().c_str());
        if (def.has_filename()) gtk_file_chooser_set_current_name(chooser, def.filename().c_str());
    }
    if (auto filters = args.find("filters"); filters != args.end() && filters->is_array()) {
        for (const auto& f : *filters) {
            if (!f.is_object()) continue;
            GtkFileFilter* filter = gtk_file_filter_new();
            if (auto n = f.find("name"); n != f.end() && n->is_string()) gtk_file_filter_set_name(filter, n->get<std::string>().c_str());
            if (auto e = f.find("extensions"); e != f.end() && e->is_array())
                for (const auto& ext : *e)
                    if (ext.is_string()) gtk_file_filter_add_pattern(filter, ("*." + ext.get<std::string>()).c_str());
            gtk_file_chooser_add_filter(chooser, filter);
        }
    }
    // The first extension of the first filter, added to a name typed without one.
    std::string extension;
    if (auto filters = args.find("filters"); filters != args.end() && filters->is_array() && !filters->empty())
        if (auto e = filters->front().find("extensions"); e != filters->front().end() && e->is_array() && !e->empty() &&
                                                         e->front().is_string())
            extension = e->front().get<std::string>();
    webkit_script_message_reply_ref(reply);
    g_object_ref(js);
    struct Pending {
        WebKitScriptMessageReply* reply;
        JSCContext* js;
        std::string extension;
        GtkHost* host;
    };
    file_dialog_ = GTK_NATIVE_DIALOG(dialog);
    g_signal_connect_data(
        dialog, "response",
        G_CALLBACK(+[](GtkNativeDialog* d, gint response, gpointer data) {
            auto* p = static_cast<Pending*>(data);
            std::string result = kNull;
            if (response == GTK_RESPONSE_ACCEPT) {
                if (char* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
                    result = json::quote(with_filter_extension(file, p->extension).string());
                    g_free(file);
                }
            }
            answer(p->reply, p->js, Reply(result));
            webkit_script_message_reply_unref(p->reply);
            g_object_unref(p->js);
            p->reply = nullptr;
            if (p->host->file_dialog_ == d) p->host->file_dialog_ = nullptr;
            g_object_unref(d);
        }),
        new Pending{reply, js, std::move(extension), this}, [](gpointer data, GClosure*) { delete static_cast<Pending*>(data); },
        GConnectFlags(0));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

gboolean GtkHost::on_file_chooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer data) {
    // The page's file fields (Load Audio, Open Legacy…, the backdrops) open
    // this window's own chooser, so a closing window can answer it.
    auto* self = static_cast<GtkHost*>(data);
    if (self->file_dialog_ || !self->window_) return FALSE;
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new("Select File", self->window_, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, webkit_file_chooser_request_get_select_multiple(request));
    if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request))
        gtk_file_chooser_set_filter(chooser, filter);
    self->file_dialog_ = GTK_NATIVE_DIALOG(dialog);
    struct Pending {
        WebKitFileChooserRequest* request;
        GtkHost* host;
    };
    g_signal_connect_data(
        dialog, "response",
        G_CALLBACK(+[](GtkNativeDialog* d, gint response, gpointer data) {
            auto* p = static_cast<Pending*>(data);
            if (!p->request) return;
            GSList* files = response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(d))
                                                            : nullptr;
            if (files) {
                std::vector<const gchar*> names;
                for (GSList* f = files; f; f = f->next) names.push_back(static_cast<const gchar*>(f->data));
                names.push_back(nullptr);
                webkit_file_chooser_request_select_files(p->request, names.data());
                g_slist_free_full(files, g_free);
            } else {
                webkit_file_chooser_request_cancel(p->request);
            }
            g_object_unref(std::exchange(p->request, nullptr));
            if (p->host->file_dialog_ == d) p->host->file_dialog_ = nullptr;
            g_object_unref(d);
        }),
        new Pending{WEBKIT_FILE_CHOOSER_REQUEST(g_object_ref(request)), self},
        [](gpointer data, GClosure*) { delete static_cast<Pending*>(data); }, GConnectFlags(0));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
    return TRUE;
}

gboolean GtkHost::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* self = static_cast<GtkHost*>(data);
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_page_uri(uri)) return FALSE;
    // Everything else leaves the editor: web links open in the user's browser.
    if (uri && (g_str_has_prefix(uri, "https://") || g_str_has_prefix(uri, "http://")))
        gtk_show_uri_on_window(self->window_, uri, GDK_CURRENT_TIME, nullptr);
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

gboolean GtkHost::on_configure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
    auto* self = static_cast<GtkHost*>(data);
    if (self->placed_ && (event->x != self->last_x_ || event->y != self->last_y_))
        evaluate(self->link_, "window.__sorvelWindowMoved && window.__sorvelWindowMoved();");
    self->placed_ = true;
    self->last_x_ = event->x;
    self->last_y_ = event->y;
    return FALSE;
}

gboolean GtkHost::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<GtkHost*>(data);
    if (self->closing_ || !self->view_) return FALSE;  // a second close goes at once
    // An edit the page has not saved yet (its autosave waits a moment) would
    // be lost with the window: the page saves first, within a bound.
    self->closing_ = true;
    self->page_checked_ = false;
    self->start_close_bound();
    // The page answers false when its edits could not be saved: the window
    // then stays open (the page says why) and the next close asks again.
    webkit_web_view_call_async_javascript_function(
        self->view_, "return window.__sorvelBeforeClose ? await window.__sorvelBeforeClose() : true;", -1, nullptr,
        nullptr, nullptr, nullptr,
        +[](GObject* view, GAsyncResult* result, gpointer) {
            GError* error = nullptr;
            bool keep_open = false;
            if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result,
                                                                                        &error)) {
                keep_open = jsc_value_is_boolean(value) && !jsc_value_to_boolean(value);
                g_object_unref(value);
            }
            if (error) g_error_free(error);
            GtkWidget* top = open_window_of(view);
            if (!top) return;
            if (GtkHost* host = host_of(top); keep_open && host) {
                host->keep_open();
                return;
            }
            gtk_widget_destroy(top);
        },
        nullptr);
    return TRUE;
}

void GtkHost::start_close_bound() {
    if (close_timeout_ != 0) g_source_remove(close_timeout_);
    close_timeout_ = g_timeout_add(kCloseWaitMs, +[](gpointer host) -> gboolean {
        auto* h = static_cast<GtkHost*>(host);
        h->close_timeout_ = 0;
        h->close_bound_reached();
        return G_SOURCE_REMOVE;
    }, this);
}

void GtkHost::close_bound_reached() {
    // A page waiting on a question asked meanwhile is not hung: answer it
    // and give the page its time again, rather than drop its edits.
    if (script_dialog_) {
        script_dialog_->cancel();
        page_checked_ = false;
        start_close_bound();
        return;
    }
    // Nor is a page still working on its answer (a save the library holds
    // up, a slow machine): its edits may yet be refused, and the page must
    // be able to say so. Any answer from its script gives it its time again;
    // none within the next bound, and the page is hung: the window goes.
    if (page_checked_ || !view_) {
        finish_closing();
        return;
    }
    page_checked_ = true;
    start_close_bound();
    webkit_web_view_evaluate_javascript(
        view_, "true", -1, nullptr, nullptr, nullptr,
        +[](GObject* view, GAsyncResult* result, gpointer) {
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
            const bool answered = value != nullptr;
            if (value) g_object_unref(value);
            if (error) g_error_free(error);
            GtkHost* host = host_of(open_window_of(view));
            if (!answered || !host || !host->closing_) return;
            host->page_checked_ = false;
            host->start_close_bound();
        },
        nullptr);
}

gboolean GtkHost::on_script_dialog(WebKitWebView*, WebKitScriptDialog* request, gpointer data) {
    auto* self = static_cast<GtkHost*>(data);
    if (self->script_dialog_ || !self->window_) return FALSE;  // WebKit's own dialog then
    self->script_dialog_ = std::make_unique<ScriptDialog>(
        self->window_, request, +[](gpointer host) { static_cast<GtkHost*>(host)->script_dialog_.reset(); }, self);
    return TRUE;
}

void GtkHost::keep_open() {
    if (close_timeout_ != 0) g_source_remove(close_timeout_);
    close_timeout_ = 0;
    closing_ = false;
}

void GtkHost::finish_closing() {
    if (close_timeout_ != 0) g_source_remove(close_timeout_);
    close_timeout_ = 0;
    if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
}

void GtkHost::on_destroy(GtkWidget*, gpointer data) {
    auto* self = static_cast<GtkHost*>(data);
    if (self->close_timeout_ != 0) g_source_remove(self->close_timeout_);
    self->close_timeout_ = 0;
    self->stop_closing_on_signals();
    self->script_dialog_.reset();  // unanswered: the page gets Cancel
    {
        std::lock_guard g(self->link_->mutex);
        self->link_->view = nullptr;
    }
    self->view_ = nullptr;
    self->overlay_ = nullptr;
    self->window_ = nullptr;
    gtk_main_quit();
}

}  // namespace app::host

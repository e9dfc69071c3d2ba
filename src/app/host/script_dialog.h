#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace app::host {

// The page's alert, confirm and prompt, shown as a dialog of the window's own.
// The page's script waits for the answer; owning the dialog lets the window
// answer it when it is asked to close, instead of waiting on a page that
// cannot answer anything else meanwhile.
class ScriptDialog {
public:
    // Shows `request` over `parent`; `on_done` runs once it is answered.
    ScriptDialog(GtkWindow* parent, WebKitScriptDialog* request, void (*on_done)(gpointer), gpointer data);
    ~ScriptDialog();
    ScriptDialog(const ScriptDialog&) = delete;
    ScriptDialog& operator=(const ScriptDialog&) = delete;

    // Answers as Cancel (or OK for an alert, which has nothing else): the
    // answer that leaves the page and the library as they are.
    void cancel();

private:
    static void on_response(GtkDialog* dialog, gint response, gpointer self);
    void finish(bool accepted);

    WebKitScriptDialog* request_;
    GtkWidget* dialog_ = nullptr;
    GtkWidget* entry_ = nullptr;  // the prompt's text
    void (*on_done_)(gpointer);
    gpointer data_;
};

}  // namespace app::host

/*
 * Shows a script dialog of the page as a GTK message dialog and hands the user's answer back to
 * WebKit. The constructor takes a reference on the request and builds the window; a response or
 * cancel() then leads to finish(), which sets the answer, closes the request and reports to the
 * owner. A non-null request_ marks the dialog as unanswered: finish() and the destructor both test
 * it, so the request is closed and released once.
 */
#include "app/host/script_dialog.h"

#include <string>
#include <utility>

#include "app/config.h"

namespace app::host {

ScriptDialog::ScriptDialog(GtkWindow* parent, WebKitScriptDialog* request, void (*on_done)(gpointer), gpointer data)
    : request_(webkit_script_dialog_ref(request)), on_done_(on_done), data_(data) {
    const auto type = webkit_script_dialog_get_dialog_type(request_);
    const bool asks = type != WEBKIT_SCRIPT_DIALOG_ALERT;
    // The message goes through "%s" because this parameter is a printf format: a page text such as
    // "100% sure?" must not be read as one.
    dialog_ = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, asks ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                                     GTK_BUTTONS_NONE, "%s", webkit_script_dialog_get_message(request_));
    gtk_window_set_title(GTK_WINDOW(dialog_), std::string(config::kProductName).c_str());
    if (asks) gtk_dialog_add_button(GTK_DIALOG(dialog_), "_Cancel", GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog_), "_OK", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog_), GTK_RESPONSE_OK);
    if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
        entry_ = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(entry_), webkit_script_dialog_prompt_get_default_text(request_));
        gtk_entry_set_activates_default(GTK_ENTRY(entry_), TRUE);
        gtk_container_add(GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog_))), entry_);
    }
    g_signal_connect(dialog_, "response", G_CALLBACK(on_response), this);
    gtk_widget_show_all(dialog_);
}

ScriptDialog::~ScriptDialog() {
    if (!request_) return;
    // Deleted while still open: closing the request without an answer releases the waiting script,
    // and on_done_ is not called.
    webkit_script_dialog_close(request_);
    webkit_script_dialog_unref(request_);
    g_signal_handlers_disconnect_by_data(dialog_, this);
    gtk_widget_destroy(dialog_);
}

void ScriptDialog::cancel() { finish(false); }

void ScriptDialog::on_response(GtkDialog*, gint response, gpointer self) {
    // Escape and the dialog's own close button answer Cancel.
    static_cast<ScriptDialog*>(self)->finish(response == GTK_RESPONSE_OK);
}

void ScriptDialog::finish(bool accepted) {
    if (!request_) return;
    switch (webkit_script_dialog_get_dialog_type(request_)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(request_, accepted);
        break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        // Left unset, the prompt answers null: the page's Cancel.
        if (accepted) webkit_script_dialog_prompt_set_text(request_, gtk_entry_get_text(GTK_ENTRY(entry_)));
        break;
    default:
        break;
    }
    // Cleared before the request is closed, so a later cancel() or the destructor finds nothing
    // left to answer. The entry's text has been read by now, as it goes with the dialog below.
    WebKitScriptDialog* request = std::exchange(request_, nullptr);
    webkit_script_dialog_close(request);  // the page's script goes on from here
    webkit_script_dialog_unref(request);
    gtk_widget_destroy(std::exchange(dialog_, nullptr));
    on_done_(data_);  // may delete this: nothing is touched after it
}

}  // namespace app::host

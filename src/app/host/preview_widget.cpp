#include "app/host/preview_widget.h"

#include <cmath>

#include "util/numeric.h"

namespace app::host {

PreviewWidget::PreviewWidget(GtkOverlay* overlay) : overlay_(overlay), area_(gtk_drawing_area_new()) {
    g_object_ref(overlay_);  // kept until the view is dropped, even past the window
    g_object_ref_sink(area_);
    gtk_widget_set_halign(area_, GTK_ALIGN_START);
    gtk_widget_set_valign(area_, GTK_ALIGN_START);
    gtk_widget_set_size_request(area_, 16, 16);
    gtk_widget_set_can_focus(area_, FALSE);
    g_signal_connect(area_, "draw", G_CALLBACK(on_draw), this);
    // The drawing area has a window of its own, which would take the clicks
    // meant for the page below (a dialog or menu drawn over the pane): an
    // empty input shape sends every click through to the page.
    g_signal_connect(area_, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
                         cairo_region_t* none = cairo_region_create();
                         gtk_widget_input_shape_combine_region(widget, none);
                         cairo_region_destroy(none);
                     }),
                     nullptr);
    gtk_overlay_add_overlay(overlay_, area_);
    gtk_overlay_set_overlay_pass_through(overlay_, area_, TRUE);
    gtk_widget_show(area_);
}

PreviewWidget::~PreviewWidget() {
    detach();
    g_signal_handlers_disconnect_by_data(area_, this);
    g_object_unref(area_);
    g_object_unref(overlay_);
    if (frame_) cairo_surface_destroy(frame_);
}

void PreviewWidget::reposition(double x, double y, double w, double h, double) {
    // Page CSS pixels are GTK logical pixels; a missing number counts as 1.
    const auto side = [](double v) { return num::max(num::round_to<int>(std::isnan(v) ? 1.0 : v), 1); };
    gtk_widget_set_margin_start(area_, num::max(num::round_to<int>(x), 0));
    gtk_widget_set_margin_top(area_, num::max(num::round_to<int>(y), 0));
    gtk_widget_set_size_request(area_, side(w), side(h));
    gtk_widget_queue_resize(area_);
}

void PreviewWidget::detach() {
    if (!attached_) return;
    attached_ = false;
    gtk_widget_hide(area_);
    if (gtk_widget_get_parent(area_) == GTK_WIDGET(overlay_)) gtk_container_remove(GTK_CONTAINER(overlay_), area_);
}

void PreviewWidget::set_alpha(double alpha) {
    gtk_widget_set_opacity(area_, alpha);
    // Hidden outright while transparent, so nothing of it is hit-tested.
    if (attached_) gtk_widget_set_visible(area_, alpha > 0);
}

void PreviewWidget::show(const render::RenderSurface& surface) {
    cairo_surface_t* src = surface.front().get();
    if (!src) return;
    cairo_surface_flush(src);
    const int w = cairo_image_surface_get_width(src);
    const int h = cairo_image_surface_get_height(src);
    if (!frame_ || cairo_image_surface_get_width(frame_) != w || cairo_image_surface_get_height(frame_) != h) {
        if (frame_) cairo_surface_destroy(frame_);
        frame_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    cairo_t* cr = cairo_create(frame_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    gtk_widget_queue_draw(area_);
}

gboolean PreviewWidget::on_draw(GtkWidget* widget, cairo_t* cr, gpointer data) {
    auto* self = static_cast<PreviewWidget*>(data);
    const double w = gtk_widget_get_allocated_width(widget);
    const double h = gtk_widget_get_allocated_height(widget);
    // Rounded corners of 8 logical pixels, as the pane in the page.
    const double r = num::min(8.0, num::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_clip(cr);
    if (!self->frame_) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        return TRUE;
    }
    // The frame has the pane's device pixels; fit it to the logical size.
    const double fw = cairo_image_surface_get_width(self->frame_);
    const double fh = cairo_image_surface_get_height(self->frame_);
    cairo_scale(cr, w / fw, h / fh);
    cairo_set_source_surface(cr, self->frame_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    return TRUE;
}

}  // namespace app::host

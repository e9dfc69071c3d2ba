#include <gtest/gtest.h>

#include "../fakes/test_support.h"
#include "app/preview_commands.h"
#include "app/project_sig.h"
#include "fake_host.h"

namespace {

using nlohmann::json;

TEST(ProjectSig, FollowsEveryChange) {
    auto a = model::Project::empty("p");
    a.lines = {{"l1", "hello", model::LineKind::Verse, 1.0, std::nullopt}};
    auto b = a;
    EXPECT_EQ(app::project_sig(a), app::project_sig(b));
    b.lines[0].text = "hellp";
    EXPECT_NE(app::project_sig(a), app::project_sig(b));
    b = a;
    b.template_config = json{{"k", 1}};
    EXPECT_NE(app::project_sig(a), app::project_sig(b));
}

TEST(ProjectSig, SipHash13ReferenceValue) {
    // CPython's bytes hash is SipHash-1-3; with PYTHONHASHSEED=0 its keys are zero.
    const std::string msg = "abcdefghijk";
    EXPECT_EQ(app::siphash13({reinterpret_cast<const std::uint8_t*>(msg.data()), msg.size()}), 0x14215fc65e2c3bd4ull);
}

TEST(PreviewBox, RoundsUpToMultiplesOf64) {
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases = {
        {0, 64}, {1, 64}, {64, 64}, {65, 128}, {200, 256}, {1080, 1088}, {1920, 1920}};
    for (auto [side, box] : cases) EXPECT_EQ(app::decode_box_side(side), box) << side;
}

class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        **state.store.lock() = std::move(*store::Store::open(dir.path() / "store"));
        project = model::Project::empty("p");
        project.width = 320;
        project.height = 180;
        project.lines = {{"l1", "Hello", model::LineKind::Verse, 0.0, std::nullopt}};
    }
    app::Reply call(const std::string& name, json args = json::object()) { return dispatcher.call(name, std::move(args)); }
    json project_json() const { return json::parse(project.serialize()); }
    json attach_args(std::uint32_t pw, std::uint32_t ph) const {
        return {{"project", project_json()}, {"paneW", pw}, {"paneH", ph}, {"x", 10}, {"y", 20}, {"w", 160}, {"h", 90}};
    }

    fakes::TempDir dir;
    app::AppState state;
    apptest::FakeHost host{dir.path()};
    app::Dispatcher dispatcher{state, host};
    model::Project project;
};

TEST_F(Preview, CommandsBeforeAttach) {
    const json rect = {{"x", 1}, {"y", 2}, {"w", 3}, {"h", 4}};
    json resize = rect;
    resize["paneW"] = 10;
    resize["paneH"] = 10;
    EXPECT_EQ(call("preview_resize", resize).error(), "renderer not initialized");
    EXPECT_EQ(call("preview_render", {{"project", project_json()}, {"frame", 0}}).error(), "preview not attached");
    EXPECT_TRUE(call("preview_reposition", rect));
    EXPECT_TRUE(call("preview_set_visible", {{"visible", false}}));
    EXPECT_TRUE(call("preview_detach"));
    EXPECT_TRUE(call("preview_detach"));
    EXPECT_EQ(host.views_made, 0);
}

TEST_F(Preview, AttachRenderReuseAndDetach) {
    ASSERT_TRUE(call("preview_attach", attach_args(320, 180)));
    EXPECT_EQ(host.view.calls, std::vector<std::string>{"reposition 10 20 160 90 @2"});
    {
        auto r = state.renderer.lock();
        ASSERT_TRUE(**r);
        EXPECT_EQ((**r)->width(), 320u) << "made at the project's canvas size";
    }
    ASSERT_TRUE(call("preview_render", {{"project", project_json()}, {"frame", 0}}));
    const auto sig = (*state.composition.lock())->get()->sig;
    const auto* first = &(*state.composition.lock())->get()->composition;
    ASSERT_TRUE(call("preview_render", {{"project", project_json()}, {"frame", 5}}));
    EXPECT_EQ(&(*state.composition.lock())->get()->composition, first);
    EXPECT_EQ(host.view.shown, 2);
    {
        auto p = state.preview.lock();
        auto front = (*p)->get()->surface.front_rgba();
        EXPECT_EQ(front.size(), 320u * 180u * 4u);
    }

    project.lines[0].text = "Hellp";
    ASSERT_TRUE(call("preview_render", {{"project", project_json()}, {"frame", 5}}));
    EXPECT_NE((*state.composition.lock())->get()->sig, sig) << "one changed character rebuilds";

    ASSERT_TRUE(call("preview_set_visible", {{"visible", false}}));
    EXPECT_EQ(host.view.alpha, 0.0);
    ASSERT_TRUE(call("preview_render", {{"project", project_json()}, {"frame", 6}}));
    EXPECT_EQ(host.view.shown, 4) << "a hidden preview still presents";

    json resize = {{"paneW", 0}, {"paneH", 0}, {"x", 0}, {"y", 0}, {"w", 0}, {"h", 0}};
    ASSERT_TRUE(call("preview_resize", resize));
    ASSERT_TRUE(call("preview_render", {{"project", project_json()}, {"frame", 6}}));
    {
        auto p = state.preview.lock();
        EXPECT_EQ((*p)->get()->surface.width(), 1u) << "a 0 x 0 pane gets a 1 x 1 surface";
    }

    ASSERT_TRUE(call("preview_attach", attach_args(64, 64)));
    EXPECT_EQ(host.views_made, 2);
    ASSERT_TRUE(call("preview_detach"));
    EXPECT_FALSE((*state.composition.lock())->get());
    EXPECT_FALSE((*state.preview.lock())->get());
    EXPECT_EQ(std::count(host.view.calls.begin(), host.view.calls.end(), "detach"), 2)
        << "the replaced view and the detached one";
}

TEST_F(Preview, MissingBackdropFileDrawsWithout) {
    project.background_video = model::BackgroundVideoMeta{"clip", "gone.mp4", 3, 640, 360, model::BackdropKind::Video};
    ASSERT_TRUE(call("preview_attach", attach_args(160, 90)));
    EXPECT_TRUE(call("preview_render", {{"project", project_json()}, {"frame", 0}}));

    fakes::write_file(dir.path() / "store" / "assets" / "bad.mp4", "not a video");
    project.background_video->asset_id = "bad.mp4";
    EXPECT_FALSE(call("preview_render", {{"project", project_json()}, {"frame", 0}}))
        << "an undecodable backdrop fails the render";
}

}  // namespace

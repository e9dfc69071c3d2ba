#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../backdrop/media.h"
#include "../fakes/test_support.h"
#include "app/preview_commands.h"
#include "backdrop/backdrop.h"
#include "export/backdrop_attach.h"
#include "util/numeric.h"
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

// The picture an export draws for `frame`: the clip decoded synchronously,
// sized for the frame, rendered at the canvas size.
std::vector<std::uint8_t> export_frame(const model::Project& project, const std::filesystem::path& clip,
                                       std::uint32_t frame) {
    auto comp = engine::Composition::from_project(project);
    auto decoder = exporter::open_export_backdrop_video(comp, clip);
    EXPECT_TRUE(decoder) << decoder.error().full();
    comp.backdrop.attach(std::make_unique<backdrop::Backdrop>(backdrop::BackdropSource(std::move(*decoder))));
    auto renderer = render::FrameRenderer::create(project.width, project.height);
    auto rgba = renderer->render_project(comp, frame);
    EXPECT_TRUE(rgba) << rgba.error().full();
    return std::move(*rgba);
}

// The pixel at the canvas centre, as bytes.
std::array<int, 4> centre(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
    const std::size_t i = 4 * (std::size_t{height / 2} * width + width / 2);
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool close_to(const std::array<int, 4>& a, const std::array<int, 4>& b) {
    for (int c = 0; c < 4; ++c)
        if (std::abs(a[c] - b[c]) > 3) return false;
    return true;
}

TEST_F(Preview, PausedPreviewShowsTheExportsBackdropFrame) {
    // A 12 s clip whose every frame has its own colour, in a 30 s project
    // without lyrics: the centre shows nothing but the backdrop.
    const auto clip = backdrop_test::make_counter_clip(dir.path() / "store" / "assets" / "clip.mp4", 10, 12);
    project.lines.clear();
    project.audio = model::AudioMeta{"song.wav", "song.wav", 30.0};
    project.background_video = model::BackgroundVideoMeta{"clip", "clip.mp4", 12, 64, 48, model::BackdropKind::Video};
    ASSERT_TRUE(call("preview_attach", attach_args(320, 180)));
    const auto shown = [&] {
        auto p = state.preview.lock();
        auto front = (*p)->get()->surface.front_rgba();
        return centre(front, 320, 180);
    };
    // An opened project's first frame, then seeks back and forth (18.3 s
    // wraps to 6.3 s of the clip); a frame rendered again stays right.
    for (double seconds : {0.0, 5.0, 1.0, 3.2, 18.3, 0.5, 0.5, 7.7}) {
        const auto frame = num::round_to<std::uint32_t>(seconds * project.fps);
        ASSERT_TRUE(call("preview_render", {{"project", project_json()}, {"frame", frame}}));
        const auto expected = centre(export_frame(project, clip, frame), 320, 180);
        EXPECT_TRUE(close_to(shown(), expected))
            << "at " << seconds << " s the preview shows " << testing::PrintToString(shown()) << ", the export "
            << testing::PrintToString(expected);
    }
    // The colours tell the frames apart: a frame of another time does not pass.
    EXPECT_FALSE(close_to(shown(), centre(export_frame(project, clip, 0), 320, 180)));
}

}  // namespace

namespace {

// A photo replaced by a clip while paused: the frame shown at once is the
// clip's picture of that time, as the export draws it.
TEST_F(Preview, PhotoReplacedByAClipWhilePausedShowsTheClip) {
    const auto assets = dir.path() / "store" / "assets";
    const auto clip = backdrop_test::make_counter_clip(assets / "clip.mp4", 10, 12);
    backdrop_test::make_still(assets / "photo.png", 64, 48);
    project.lines.clear();
    project.audio = model::AudioMeta{"song.wav", "song.wav", 30.0};
    // The still preview waits for the clip's picture: long enough here for a
    // slow machine (under the sanitizers, loaded), so that the wait decides.
    state.backdrop_wait = std::chrono::seconds(30);
    ASSERT_TRUE(call("preview_attach", attach_args(320, 180)));
    // At the start, as a new project is, and later in the song.
    for (const std::uint32_t frame : {0u, 95u}) {
        project.background_video =
            model::BackgroundVideoMeta{"photo", "photo.png", 0, 64, 48, model::BackdropKind::Image};
        ASSERT_TRUE(call("preview_render", {{"project", project_json()}, {"frame", frame}}));
        project.background_video = model::BackgroundVideoMeta{"clip", "clip.mp4", 12, 64, 48, model::BackdropKind::Video};
        ASSERT_TRUE(call("preview_render", {{"project", project_json()}, {"frame", frame}, {"playing", false}}));
        auto p = state.preview.lock();
        const auto shown = centre((*p)->get()->surface.front_rgba(), 320, 180);
        const auto expected = centre(export_frame(project, clip, frame), 320, 180);
        EXPECT_TRUE(close_to(shown, expected)) << "at frame " << frame << " the preview shows "
                                               << testing::PrintToString(shown) << ", the export "
                                               << testing::PrintToString(expected);
    }
}


// A clip whose picture comes after the still preview stopped waiting (here it
// waits not at all, as for a clip that decodes slowly): the page is told the
// frame once the picture is in, and that frame asked again shows it.
TEST_F(Preview, APictureThatComesLateIsAnnouncedForItsFrame) {
    const auto assets = dir.path() / "store" / "assets";
    const auto clip = backdrop_test::make_counter_clip(assets / "clip.mp4", 10, 12);
    backdrop_test::make_still(assets / "photo.png", 64, 48);
    project.lines.clear();
    project.audio = model::AudioMeta{"song.wav", "song.wav", 30.0};
    project.background_video = model::BackgroundVideoMeta{"photo", "photo.png", 0, 64, 48, model::BackdropKind::Image};
    ASSERT_TRUE(call("preview_attach", attach_args(320, 180)));
    const auto render = [&](std::uint32_t frame) {
        ASSERT_TRUE(call("preview_render", {{"project", project_json()}, {"frame", frame}}));
    };
    const auto told = [&] {
        std::vector<std::string> frames;
        for (const auto& [name, payload] : host.events())
            if (name == "preview_backdrop_ready") frames.push_back(payload);
        return frames;
    };
    render(95);
    EXPECT_TRUE(told().empty()) << "a photo is never late";

    state.backdrop_wait = std::chrono::milliseconds(0);
    project.background_video = model::BackgroundVideoMeta{"clip", "clip.mp4", 12, 64, 48, model::BackdropKind::Video};
    const auto shown = [&] {
        auto p = state.preview.lock();
        return centre((*p)->get()->surface.front_rgba(), 320, 180);
    };
    const auto expected = centre(export_frame(project, clip, 95), 320, 180);
    render(95);
    // Even a wait of nothing can find the picture in: on a loaded machine the
    // decode thread may finish before the render looks. Then nothing is late,
    // and the page is told nothing.
    const bool in_at_once = close_to(shown(), expected);
    if (!in_at_once) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (told().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(told(), std::vector<std::string>{R"({"frame":95})"});
    }
    render(95);
    EXPECT_TRUE(close_to(shown(), expected)) << "asked again, the frame shows " << testing::PrintToString(shown())
                                             << ", the export " << testing::PrintToString(expected);
    // A picture that came just after the render looked is shown and told both.
    const auto frames = told();
    EXPECT_LE(frames.size(), 1u) << "a picture already in is not announced again";
    for (const auto& f : frames) EXPECT_EQ(f, R"({"frame":95})");
}

}  // namespace

/*
 * Measures how fast the character select screen draws with one of three things behind it. The
 * first row builds the screen and leaves it in two file-level pointers; each row then shows it,
 * runs uncounted frames, times five rounds and hides it again. Rows therefore share one screen and
 * must be given the same world. closeSelectScreen destroys the root and clears the pointers, after
 * which a row would build afresh.
 */
#include "select_screen_row.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "characters/ability_holders.h"
#include "characters/animal_looks.h"
#include "characters/character_managment.h"
#include "characters/character_select.h"
#include "platform/engine/files.h"
#include "platform/engine/mesh.h"
#include "platform/engine/world.h"
#include "platform/render/backdrop.h"
#include "platform/render/model_views.h"
#include "platform/render/sdl_presenter.h"
#include "platform/ui/factory.h"
#include "platform/ui/kit.h"
#include "support/counting_new.h"

namespace benchrender {

namespace {

engine::GameObject* screen = nullptr;
engine::GameObject* screenRoot = nullptr;

void build(engine::World& world) {
    if (screen) return;
    // The roster's records go to a scratch folder, not the player's.
    const auto dir = std::filesystem::temp_directory_path() / "slopes_bench_render_saves";
    // What an earlier run saved is dropped first, so the screen is built from an empty folder each
    // time.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::SaveFolder::get().setRoot(dir.string());
    slopes::registerCharacterLooks(world);
    slopes::registerAbilityHolders(world);
    ui::Kit::get().init();
    ui::UIRoot* root = ui::makeRoot(world, "BenchUIRoot", 0);
    ui::Widget* s = ui::makeWidget(root->gameObject(), "CharacterSelectScreen");
    s->stretchToParent();
    screen = &s->gameObject();
    screenRoot = &root->gameObject();
    slopes::buildCharacterSelectScreen(*screen);
}

}  // namespace

double selectScreenRow(render::SdlPresenter& presenter, engine::World& world, int frames, Behind behind) {
    build(world);
    const bool withSlope = behind != Behind::Nothing;
    render::Backdrop& backdrop = render::Backdrop::get();
    backdrop.setCovered(behind == Behind::Backdrop);
    // The counter keeps running across rows, so the row reports the difference. That takes in the
    // warm-up frames, not just the timed ones.
    const int capturesBefore = backdrop.captures;
    screen->setActive(true);
    presenter.renderer().setInstancing(true);
    presenter.renderer().setShadows(true);
    // Alone: the game camera looks at nothing, as behind a full-screen menu with no scene.
    engine::Camera* camera = engine::Camera::main();
    if (camera) camera->gameObject().setActive(withSlope);
    engine::DrawList2D overlay;
    const float dt = 1.0f / 60.0f;
    auto frame = [&] {
        world.input().beginFrame();
        presenter.pollEvents(world.input());
        world.step(dt, dt);
        overlay.clear();
        ui::buildDrawList(overlay);
        presenter.present(world, overlay);
    };
    // Open: every head is drawn once into its texture, the lists grow to their size.
    for (int i = 0; i < 30; ++i) frame();
    presenter.finish();
    double best = 0;
    size_t steadyAllocations = 0;
    int views = 0;
    // Never less than one frame a round: 303 frames give 5 rounds of 60, and 3 frames give 5
    // rounds of 1.
    const int rounds = 5, perRound = std::max(frames / rounds, 1);
    for (int round = 0; round < rounds; ++round) {
        // Speed and allocations are summed up differently: the fastest round gives the fps, so one
        // disturbed round does not lower it, while allocations from all rounds are added, so a
        // single stray one still shows.
        const size_t before = benchsupport::allocations();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < perRound; ++i) frame();
        presenter.finish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        steadyAllocations += benchsupport::allocations() - before;
        // 60 frames in 0.5 s make 120 fps, printed below as 8.33 ms a frame.
        best = std::max(best, perRound / seconds);
        // Overwritten each round, so the row prints the count left after the last timed frame, not
        // an average.
        views = render::ModelViews::get().lastPassViews;
    }
    const double perFrame = static_cast<double>(steadyAllocations) / (rounds * perRound);
    const char* name = behind == Behind::Backdrop    ? "select screen over its backdrop"
                       : behind == Behind::LiveSlope ? "select screen over the live slope"
                                                     : "select screen alone";
    std::printf("%-33s %6.1f fps %7.2f ms/frame %6.2f allocations/frame %2d views redrawn/frame %2d backdrops drawn"
                "  (budget: 60 fps, 0 allocations)\n",
                name, best, 1000.0 / best, perFrame, views, backdrop.captures - capturesBefore);
    backdrop.setCovered(false);
    // Past the dissolve, so the next row starts from the live scene.
    for (int i = 0; i < 30; ++i) frame();
    presenter.finish();
    if (camera) camera->gameObject().setActive(true);
    screen->setActive(false);
    return best;
}

void closeSelectScreen(engine::World& world) {
    if (!screenRoot) return;
    // The screen is a child of this root and goes with it, so both pointers are cleared together
    // and build can run again.
    world.destroyImmediate(screenRoot);
    screen = screenRoot = nullptr;
}

}  // namespace benchrender

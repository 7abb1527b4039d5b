/*
 * Opens the SDL window, connects the world's services to it and runs the main loop until the
 * window closes, the world asks to quit or a check run has drawn its frames. Each turn drains the
 * SDL events into input, interface and world notifications, then steps the world once and waits if
 * a frame rate is set. Startup and shutdown follow a strict order: SDL, window, device, services,
 * and back again.
 */
#include "engine/platform/app_window.h"

#include "engine/platform/application.h"

#include "engine/audio/audio_mixer.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/focus_navigator.h"
#include "engine/canvas/frame_rate_text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/platform/cursor.h"
#include "engine/input/input_service.h"
#include "engine/core/log.h"
#include "engine/render/render_service.h"
#include "engine/render/detail/sdl_graphics.h"
#include "engine/core/world.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace Duskreach::Engine {
namespace {

void BuildFrameRateText(World& world) {
    Canvas& canvas = CreateScreenCanvas(world, "Frame Rate", 32000);
    // The canvas is made before setup builds the first scene, so it is marked to outlive scene
    // loads.
    world.DontDestroyOnLoad(canvas.object());
    // The bottom left corner is the one the game's screens leave free.
    Text& label = CreateLabel(canvas.object(), "Frame Rate",
                              RectTransform::At({0.f, 0.f}, {16.f, 12.f}, {240.f, 36.f}, {0.f, 0.f}),
                              TextDef{.text = "- FPS", .fontSize = 22.f, .color = {0.85f, 1.f, 0.6f, 1.f},
                                      .alignment = TextAnchor::LowerLeft, .wrap = false});
    label.object().AddComponent<FrameRateText>();
}

// Pointer events for the interface, in screen coordinates (pixels from the bottom left).
void ForwardPointer(const SDL_Event& e, EventSystem& ui, SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // SDL counts y down from the top. In a window 720 high, y = 100 becomes 620.
    auto screen = [&](float x, float y) { return Vec2{x, static_cast<float>(h) - y}; };
    auto button = [](Uint8 b) {
        return b == SDL_BUTTON_RIGHT ? PointerButton::Right : b == SDL_BUTTON_MIDDLE ? PointerButton::Middle : PointerButton::Left;
    };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL also sends touches as mouse events under this id. Without the test one tap would
            // arrive twice, here and as a finger event.
            if (e.motion.which != SDL_TOUCH_MOUSEID) ui.PointerMove(screen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID) ui.PointerDown(screen(e.button.x, e.button.y), button(e.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) ui.PointerUp(screen(e.button.x, e.button.y), button(e.button.button));
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            // The wheel event is placed at the mouse's present position.
            SDL_GetMouseState(&mx, &my);
            // With flipped, or natural, scrolling SDL reports the opposite sign; this turns it
            // back.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            ui.Scroll(screen(static_cast<float>(mx), static_cast<float>(my)),
                      {e.wheel.preciseX * sign, e.wheel.preciseY * sign});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Touches are pointers 1 and up; the mouse is 0.
            int id = static_cast<int>(e.tfinger.fingerId % 1000) + 1;
            // Finger positions run from 0 to 1 across the window, so they are scaled to its size
            // first.
            Vec2 at = screen(e.tfinger.x * w, e.tfinger.y * h);
            if (e.type == SDL_FINGERDOWN)
                ui.PointerDown(at, PointerButton::Left, id);
            else if (e.type == SDL_FINGERUP)
                ui.PointerUp(at, PointerButton::Left, id);
            else
                ui.PointerMove(at, id);
            break;
        }
        default:
            break;
    }
}

}  // namespace

int RunAppWindow(World& world, const AppWindowDef& def, const std::function<void(World&)>& setup) {
    // Has to come before SDL_Init, which starts the video driver.
    SdlGraphics::BeforeVideoStarts();
    bool initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    // The error text is copied at once, since later SDL calls may replace it.
    std::string reason = initialised ? "" : SDL_GetError();
    if (initialised) {
        // With no display SDL falls back to a driver that shows nothing; a window there would run
        // unseen. Only honour it when someone asked for it by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        std::string name = driver ? driver : "";
        // A driver called dummy is accepted when SDL_VIDEODRIVER is exactly dummy, and refused
        // when the variable is unset.
        if ((name == "offscreen" || name == "dummy") && !(asked && name == asked)) {
            initialised = false;
            reason = "only the '" + name + "' video driver is available";
        }
    }
    if (!initialised) {
        Log::Error("Duskreach needs a display and found none ({}). Start it in a desktop session, or under "
                   "xvfb-run for a check run.",
                   reason);
        SDL_Quit();
        return 1;
    }
    // Started apart from video, so that a failure here costs only the gamepads and not the run.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info("Gamepads are unavailable: {}", SDL_GetError());
    // SDL reads this hint as each texture is created, so it is set before the device can make any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Applies the visibility that Cursor already holds, now that video is running.
    Cursor::SetVisible(Cursor::visible());
    SDL_Window* window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(320, def.width), std::max(240, def.height),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        Log::Error("The game window could not be opened: {}", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // A check run goes without vsync, so the display's refresh does not hold it back.
    auto device = SdlGraphics::CreateForWindow(window, def.vsync && def.frames == 0);
    if (!device) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    Log::Info("Drawing with the '{}' renderer.", device->rendererName());
    RenderService& render = world.GetService<RenderService>();
    render.SetDevice(std::move(device));
    AudioMixer& mixer = world.GetService<AudioMixer>();
    mixer.OpenDevice();
    InputService& input = world.GetService<InputService>();
    input.SetScreenSize({static_cast<float>(def.width), static_cast<float>(def.height)});
    EventSystem& ui = world.GetService<EventSystem>();
    // Keyboards and gamepads work the windows that carry a focus scope.
    world.GetService<FocusNavigator>();

    if (def.showFrameRate) BuildFrameRateText(world);
    if (setup) setup(world);

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // The clock starts after setup, so the time spent building the first scene does not enter the
    // first step.
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    int frame = 0;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Input sees every event, including those that the interface also handles.
            input.HandleSdlEvent(&e);
            ForwardPointer(e, ui, window);
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: world.NotifyApplicationFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: world.NotifyApplicationFocus(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED: world.NotifyApplicationPause(true); break;
                    case SDL_WINDOWEVENT_RESTORED: world.NotifyApplicationPause(false); break;
                    default: break;
                }
            }
        }
        // Once the window is closed no further frame is stepped.
        if (!running) break;
        // With frames = 3 this is true when frame is 2. The screenshot is requested before Step
        // because that step draws the picture.
        bool lastFrame = def.frames > 0 && frame + 1 >= def.frames;
        if (lastFrame && !def.screenshotPath.empty()) render.RequestScreenshot(def.screenshotPath);
        Uint64 now = SDL_GetPerformanceCounter();
        // A check run steps evenly, so that its picture does not depend on the machine's speed.
        float dt = def.frames > 0 ? 1.f / 60.f : static_cast<float>((now - last) / frequency);
        last = now;
        world.Step(dt);
        ++frame;
        // A quit requested during Step takes effect here, after the frame is complete.
        if (world.quitRequested() || lastFrame) running = false;
        // With no vsync to wait on, this keeps the loop from using a whole processor core.
        if (!def.vsync && def.frames == 0) SDL_Delay(1);
        // The frame rate the player chose: wait out the rest of the frame's share.
        if (const int target = Application::targetFrameRate(); target > 0 && def.frames == 0) {
            // Time is counted from just before Step. At 60 frames a second a frame has 16.7 ms; if
            // 5 ms are spent, 11.7 remain and the delay is 11, rounded down to whole milliseconds.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            const double left = 1.0 / target - spent;
            if (left > 0.0) SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
    }
    // A normal run cannot know its last frame in advance, so it draws one more with no time
    // passing. A check run has already made its request in the loop.
    if (def.frames == 0 && !def.screenshotPath.empty()) {
        render.RequestScreenshot(def.screenshotPath);
        world.Step(0.f);
    }
    // Sent while the sound and render devices still exist, so handlers can use them.
    world.NotifyApplicationQuit();
    // The devices go before SDL does.
    mixer.SetBackend(nullptr);
    // The device draws into the window, so it is released before the window is destroyed.
    render.SetDevice(nullptr);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace Duskreach::Engine

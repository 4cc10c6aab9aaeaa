#include "platform/web/WebBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/Application.h"
#include "platform/AudioDevice.h"
#include "platform/FontMeasure.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/StartupMarks.h"
#include "platform/World.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/Renderer.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/web/OpenAlAudioDevice.h"
#include "platform/web/WebHaptics.h"

namespace {

// clang-format off
// The page's safe-area insets (notch, home indicator, rounded corners) in CSS pixels, as the page's
// #safe-area element measures them (its padding is env(safe-area-inset-*)); 0 without it.
EM_JS(double, cakedock_safe_inset, (int side), {
    var probe = document.getElementById("safe-area");
    if (!probe) return 0;
    var style = getComputedStyle(probe);
    var value = [style.paddingLeft, style.paddingRight, style.paddingTop, style.paddingBottom][side];
    return parseFloat(value) || 0;
});
// The ?ratio=N of the page's address, or 0.
EM_JS(double, cakedock_ratio_asked, (), {
    var asked = parseFloat(new URLSearchParams(location.search).get("ratio"));
    return isFinite(asked) ? asked : 0;
});
// clang-format on

// A longer frame than this is a stall (a debugger, a phone that froze the page); the game skips the
// rest rather than jumping ahead. The window's own limit (SdlBackend::kMaxGameStep): a slow phone's
// frames still move the game in real time.
constexpr float kMaxStep = 0.5f;

std::optional<Key> KeyFor(const char* code) {
    struct Entry {
        const char* code;
        Key key;
    };
    static constexpr Entry kKeys[] = {
        {"KeyR", Key::R},           {"ArrowUp", Key::UpArrow},       {"ArrowDown", Key::DownArrow},
        {"ArrowLeft", Key::LeftArrow}, {"ArrowRight", Key::RightArrow}, {"KeyG", Key::G},
        {"KeyA", Key::A},           {"KeyM", Key::M},                {"KeyF", Key::F},
        {"Escape", Key::Escape},    {"Space", Key::Space},           {"Enter", Key::Return},
    };
    for (const Entry& e : kKeys)
        if (std::strcmp(code, e.code) == 0) return e.key;
    return std::nullopt;
}

}  // namespace

struct WebBackend::Impl {
    WebOptions options;
    std::string error;
    bool initialized = false;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<OpenAlAudioDevice> audio;
    std::shared_ptr<HeadlessAudioDevice> silent;
    std::shared_ptr<WebHaptics> haptics;
    std::function<void()> eachFrame;

    // CSS size of the canvas and the drawable it was given.
    double cssW = 0.0;
    double cssH = 0.0;
    float ratio = 1.f;
    int drawableW = 1;
    int drawableH = 1;

    bool hidden = false;
    // Between the browser's webglcontextlost and webglcontextrestored: nothing is drawn, the game
    // goes on; `restores` counts the contexts that came back and were filled again.
    bool contextLost = false;
    int restores = 0;
    double lastFrameMs = 0.0;
    double stepMs = 0.0;
    int framesRun = 0;
    bool fingerDown = false;
    int primaryFinger = 0;
    bool mouseDown = false;

    void Fit();
    // Opens the sound at the page's first touch, click or key (see OpenAlAudioDevice.h).
    void OpenSound();
    bool soundTried = false;
    std::function<void()> soundOpened;
    Vec2 FromCss(double x, double y) const {
        const double sx = cssW > 0.0 ? drawableW / cssW : 1.0;
        const double sy = cssH > 0.0 ? drawableH / cssH : 1.0;
        return {static_cast<float>(x * sx), static_cast<float>(drawableH - y * sy)};
    }
    void Frame();
    // One frame of the game from `now` (ms) on: its step, the page's work after it.
    void Step(double now);
    // Off while a frame is stepped undrawn.
    bool drawing = true;
    void SetHidden(bool hide);
    void LoseContext();
    void RestoreContext();
    void HookEvents();
};

// The canvas follows its CSS box: drawn at CSS size x the capped ratio. A change sets the Screen,
// which is what a window's resize does, so the camera and the canvas refit the same way.
void WebBackend::Impl::Fit() {
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size(options.canvas.c_str(), &w, &h);
    const float dpr = static_cast<float>(std::max(emscripten_get_device_pixel_ratio(), 1.0));
    const float capped = std::min(dpr, std::max(options.maxPixelRatio, 0.5f));
    const int dw = std::max(1, static_cast<int>(std::lround(w * static_cast<double>(capped))));
    const int dh = std::max(1, static_cast<int>(std::lround(h * static_cast<double>(capped))));
    cssW = std::max(w, 1.0);
    cssH = std::max(h, 1.0);
    ratio = capped;
    // What a finger presses is sized in CSS pixels: the drawing's pixels per CSS pixel.
    Screen::SetPixelRatio(capped);
    if (dw == drawableW && dh == drawableH && initialized) return;
    drawableW = dw;
    drawableH = dh;
    // Setting a canvas's size makes its drawing buffer again, even at the same size: only a new
    // size is set (the page may have sized it already, see page.js).
    int haveW = 0, haveH = 0;
    emscripten_get_canvas_element_size(options.canvas.c_str(), &haveW, &haveH);
    if (haveW != dw || haveH != dh) emscripten_set_canvas_element_size(options.canvas.c_str(), dw, dh);
    // Insets first: the size's listeners then frame the level with both known.
    const auto inset = [&](int side) { return static_cast<float>(cakedock_safe_inset(side)) * capped; };
    Screen::SetSafeAreaInsets({inset(0), inset(1), inset(2), inset(3)});
    Screen::SetSize(dw, dh);
}

void WebBackend::Impl::OpenSound() {
    if (soundTried || !audio) return;
    soundTried = true;
    std::string why;
    if (audio->Open(why)) {
        audio->SetPaused(hidden);
        if (soundOpened) soundOpened();
        return;
    }
    Log::Warning("no sound (" + why + "): the game runs silent");
}

// The browser took the WebGL context (short of memory, or the page long in the background). Every
// GL object of it is gone; the renderer forgets its own (its GL calls now do nothing) and draws
// nothing until the context comes back. The game's state is all outside GL, so play goes on.
void WebBackend::Impl::LoseContext() {
    if (contextLost) return;
    contextLost = true;
    Log::Warning("the page's WebGL context was lost; the game waits for it to come back");
    if (renderer) renderer->Release();
}

// The context is back, empty: the renderer makes its GL objects again (RecreateGpuResources), and
// the next frame draws the game where it is.
void WebBackend::Impl::RestoreContext() {
    if (!contextLost || !renderer) return;
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        Log::Warning("the page's WebGL context came back but cannot be used");
        return;
    }
    std::string why;
    if (!renderer->RecreateGpuResources(why)) {
        Log::Warning("the page's WebGL context came back but the renderer cannot start again: " + why);
        return;
    }
    contextLost = false;
    ++restores;
    Log::Debug("the page's WebGL context is back");
}

void WebBackend::Impl::SetHidden(bool hide) {
    if (hide == hidden) return;
    hidden = hide;
    // A hidden page is the game in the background, as a window that loses focus: the same pause.
    Application::SetPaused(PauseReason::Background, hide);
    if (audio) audio->SetPaused(hide);
    // The pause holds game time still; the frame that comes back starts the clock from here.
    lastFrameMs = emscripten_get_now();
    // A finger lifted while the page was away is never reported: nothing stays held.
    if (hide && fingerDown) {
        fingerDown = false;
        Input::InjectPointerUp(Input::MousePosition());
    }
    if (hide && mouseDown) {
        mouseDown = false;
        Input::InjectPointerUp(Input::MousePosition());
    }
}

void WebBackend::Impl::Frame() {
    const double now = emscripten_get_now();
    if (hidden) {
        lastFrameMs = now;
        return;
    }
    Fit();
    // The scene's first frame starts its behaviours and would show the table before its level,
    // which the controller builds in the frame after: it is stepped undrawn, and the level's frame
    // follows in the same animation frame. The first picture the browser gets is then the level's,
    // and it comes one animation frame sooner, with no drawing of the frame before still in the
    // browser's hands (a software GL shows a frame only once the one before is drawn).
    if (framesRun == 0) {
        drawing = false;
        Step(now);
        drawing = true;
        Step(emscripten_get_now());
        return;
    }
    Step(now);
}

void WebBackend::Impl::Step(double now) {
    const float dt = static_cast<float>(std::max(now - lastFrameMs, 0.0) / 1000.0);
    lastFrameMs = now;
    World::Step(std::clamp(dt, 0.f, kMaxStep), dt);
    if (eachFrame) eachFrame();
    stepMs = emscripten_get_now() - now;
    // The first frames' ends on the page's timeline, with the start-up's other marks.
    static constexpr const char* kFirstFrames[] = {"cakedock:frame-1", "cakedock:frame-2", "cakedock:frame-3"};
    if (framesRun < 3) MarkStartup(kFirstFrames[framesRun++]);
}

void WebBackend::Impl::HookEvents() {
    const char* canvas = options.canvas.c_str();
    auto touch = [](int type, const EmscriptenTouchEvent* e, void* data) -> EM_BOOL {
        Impl& b = *static_cast<Impl*>(data);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const Vec2 at = b.FromCss(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                b.OpenSound();
                // The first finger down is the pointer; others are ignored until it lifts.
                if (b.fingerDown) continue;
                b.fingerDown = true;
                b.primaryFinger = static_cast<int>(t.identifier);
                Input::InjectPointerDown(at);
            } else if (b.fingerDown && static_cast<int>(t.identifier) == b.primaryFinger) {
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                    Input::InjectPointerMove(at);
                } else {
                    b.fingerDown = false;
                    Input::InjectPointerUp(at);
                }
            }
        }
        // Handled: no scrolling, zooming or mouse events made up from the touch.
        return EM_TRUE;
    };
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, touch);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, touch);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, touch);

    auto mouse = [](int type, const EmscriptenMouseEvent* e, void* data) -> EM_BOOL {
        Impl& b = *static_cast<Impl*>(data);
        if (b.fingerDown) return EM_TRUE;
        const Vec2 at = b.FromCss(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            Input::InjectPointerMove(at);
            return EM_FALSE;
        }
        if (e->button != 0) return EM_FALSE;
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            b.OpenSound();
            b.mouseDown = true;
            Input::InjectPointerDown(at);
        } else if (b.mouseDown) {
            b.mouseDown = false;
            Input::InjectPointerUp(at);
        }
        return EM_TRUE;
    };
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(canvas, this, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(canvas, this, EM_FALSE, mouse);

    auto key = [](int type, const EmscriptenKeyboardEvent* e, void* data) -> EM_BOOL {
        if (type == EMSCRIPTEN_EVENT_KEYDOWN) static_cast<Impl*>(data)->OpenSound();
        const std::optional<Key> k = KeyFor(e->code);
        if (!k) return EM_FALSE;
        if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
            if (!e->repeat) Input::InjectKeyDown(*k);
        } else {
            Input::InjectKeyUp(*k);
        }
        return EM_TRUE;
    };
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, key);

    // Handled (the default prevented): only then does the browser give the context back.
    auto lost = [](int, const void*, void* data) -> EM_BOOL {
        static_cast<Impl*>(data)->LoseContext();
        return EM_TRUE;
    };
    auto restored = [](int, const void*, void* data) -> EM_BOOL {
        static_cast<Impl*>(data)->RestoreContext();
        return EM_TRUE;
    };
    emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE, lost);
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE, restored);

    emscripten_set_visibilitychange_callback(this, EM_FALSE,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void* data) -> EM_BOOL {
                                                 static_cast<Impl*>(data)->SetHidden(e->hidden != 0);
                                                 return EM_FALSE;
                                             });
}

WebBackend::WebBackend() : impl(std::make_unique<Impl>()) {}
WebBackend::~WebBackend() = default;

const std::string& WebBackend::LastError() const { return impl->error; }
bool WebBackend::Hidden() const { return impl->hidden; }
bool WebBackend::ContextLost() const { return impl->contextLost; }
int WebBackend::ContextRestores() const { return impl->restores; }
void WebBackend::OnSoundOpened(std::function<void()> handler) { impl->soundOpened = std::move(handler); }
bool WebBackend::SoundOpen() const { return impl->audio && impl->audio->IsOpen(); }
float WebBackend::PixelRatio() const { return impl->ratio; }
double WebBackend::LastStepMs() const { return impl->stepMs; }
Renderer* WebBackend::renderer() { return impl->renderer.get(); }

bool WebBackend::Init(const WebOptions& options) {
    Impl& b = *impl;
    b.options = options;
    const double asked = cakedock_ratio_asked();
    if (asked > 0.0) b.options.maxPixelRatio = static_cast<float>(std::clamp(asked, 0.5, 3.0));
    // Labels are laid out in the font the page ships, the one the rasteriser draws.
    FontMeasure::UseFontFile(options.fontPath);
    MarkStartup("cakedock:font-measured");
    // The canvas takes its drawn size before the context is made, so the drawing buffer is made
    // once at that size (a resize afterwards makes it again, samples and all).
    b.Fit();
    MarkStartup("cakedock:canvas-sized");
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    // The renderer uses WebGL2's core alone; enabling every extension the browser offers costs the
    // start-up tens of milliseconds on a software GL.
    attributes.enableExtensionsByDefault = EM_FALSE;
    b.context = emscripten_webgl_create_context(options.canvas.c_str(), &attributes);
    if (b.context <= 0 || emscripten_webgl_make_context_current(b.context) != EMSCRIPTEN_RESULT_SUCCESS) {
        b.error = "this browser has no WebGL2";
        return false;
    }
    MarkStartup("cakedock:context-made");
    // Where the browser offers it, its GPU process compiles the programs on threads of its own.
    emscripten_webgl_enable_extension(b.context, "KHR_parallel_shader_compile");
    b.renderer = std::make_unique<Renderer>();
    std::string why;
    // The programs are only started here: the GPU process compiles them while the page goes on,
    // and they are checked below.
    if (!b.renderer->Init(GlDialect::Es300, options.fontPath, why, /*checkLate=*/true)) {
        b.error = "the renderer cannot start: " + why;
        b.renderer.reset();
        return false;
    }
    MarkStartup("cakedock:renderer-ready");
    Log::Debug(std::string("video: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Checked before anything is drawn: the shadow pass's check at the first frame with something
    // to cast a shadow waited for the level's first frames, which a software GL draws in 80-100 ms.
    b.renderer->CheckPrograms();
    MarkStartup("cakedock:programs-checked");
    // Opened at the first touch, click or key (OpenSound); until then loops wait and effects go
    // unheard, as they would in a browser that has not let the page sound yet.
    if (!options.noAudio) b.audio = std::make_shared<OpenAlAudioDevice>();
    // Silent, sounds still take their time, so the game paces itself as it would with sound.
    if (!b.audio) b.silent = std::make_shared<HeadlessAudioDevice>();
    b.haptics = std::make_shared<WebHaptics>();
    b.HookEvents();
    b.hidden = false;
    b.lastFrameMs = emscripten_get_now();
    b.initialized = true;
    Reinstall();
    return true;
}

void WebBackend::Reinstall() {
    Impl* b = impl.get();
    if (b->audio) AudioDevice::Install(b->audio);
    if (b->silent) AudioDevice::Install(b->silent);
    if (b->haptics) Haptics::Install(b->haptics);
    World::SetInputPhase([b] {
        if (b->audio) b->audio->Update();
        Platform::BeginFrame();
    });
    World::SetDrawPhase([b] {
        if (!b->initialized) return;
        if (b->audio) b->audio->Flush();
        if (b->silent) {
            b->silent->EndFrame();
            b->silent->ClearPlayed();
        }
        if (!b->contextLost && b->drawing) b->renderer->Render(0, b->drawableW, b->drawableH);
    });
}

void WebBackend::Run(std::function<void()> eachFrame) {
    impl->eachFrame = std::move(eachFrame);
    impl->lastFrameMs = emscripten_get_now();
    // 0 frames per second: the browser's animation frames pace the loop.
    emscripten_set_main_loop_arg([](void* data) { static_cast<Impl*>(data)->Frame(); }, impl.get(), 0, EM_TRUE);
    __builtin_unreachable();
}

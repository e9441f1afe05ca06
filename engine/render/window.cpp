#include "engine/render/window.h"

#include "engine/render/gl_api.h"

#include "engine/core/log.h"

namespace ss {
namespace {
std::string GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "unknown";
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<Window> window(new Window());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    window->videoInitialised_ = true;

#ifdef __EMSCRIPTEN__
    // OpenGL ES 3.0 is WebGL 2 in the browser.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        options.width > 0 ? options.width : 1, options.height > 0 ? options.height : 1, flags);
    if (!window->window_) return fail("cannot open a window");
    window->fullscreen_ = options.fullscreen;

    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) return fail("cannot create an OpenGL 3.3 core context");
    if (SDL_GL_MakeCurrent(window->window_, window->context_) != 0)
        return fail("cannot make the OpenGL context current");
#ifndef __EMSCRIPTEN__
    // A browser that gives a context at all gives WebGL 2 as asked.
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is required, the driver gives " + GlString(GL_VERSION);
        return nullptr;
    }
#endif
    window->glRenderer_ = GlString(GL_RENDERER);
    window->glVersion_ = GlString(GL_VERSION);
    const char* driver = SDL_GetCurrentVideoDriver();
    log::Info("GL renderer: " + window->glRenderer_ + " (OpenGL " + window->glVersion_ +
              ", video driver " + (driver ? driver : "none") + ")");

    window->vsync_ = false;
    window->SetVsync(options.vsync);
    window->focused_ = !options.hidden;
    return window;
}

Window::~Window() {
    // The context goes before its window and the video subsystem last. The checks let this run on
    // a window that Open gave up on halfway.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::BeginEvents() {
    focusLost_ = false;
    focusGained_ = false;
    resized_ = false;
}

void Window::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        // A phone sends the app to the background without a window event.
        case SDL_APP_WILLENTERBACKGROUND:
            // Phone and window events share focused_, so going to the background and then losing
            // window focus reports one loss, even if the two arrive in different frames.
            if (focused_) focusLost_ = true;
            focused_ = false;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (!focused_) focusGained_ = true;
            focused_ = true;
            break;
        case SDL_WINDOWEVENT:
            // SDL's queue carries the events of every window in the process, so those of other
            // windows are dropped here.
            if (event.window.windowID != SDL_GetWindowID(window_)) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (focused_) focusLost_ = true;
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!focused_) focusGained_ = true;
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // SDL can send both events for one resize; setting the flag twice does no harm.
                case SDL_WINDOWEVENT_RESIZED:
                    resized_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    // On failure fullscreen_ keeps its old value, so the next toggle tries the same switch again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::Error(std::string("cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    // Marked here without waiting for an event. The next BeginEvents clears the flag, so it has to
    // be read before then.
    resized_ = true;
}

bool Window::SetVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) return false;
    vsync_ = on;
    return true;
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

glm::ivec2 Window::size() const {
    glm::ivec2 s(0);
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 s(0);
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

}  // namespace ss

/*
 * Draws quads, lines and clears either through an SDL renderer or by recording them for the Raster
 * code, and puts the result in the window. Open settles which of the two ways is used, and later
 * calls branch on m_software and m_renderer. Drawing takes place between BeginScene and EndScene,
 * into a target's texture or, with target 0, onto the screen. With the renderer the screen is a
 * kept texture that EndScene copies to the window; in software EndScene replays the recorded draws
 * over the damaged rectangles and sends those to the window. Textures loaded with their file bytes
 * may lose their decoded pixels to a budget and are decoded again when drawn.
 */
#include "platform/SdlGraphics.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{
const char* const SOFTWARE_NAME = "software";

SDL_Color ToSdlColor(DWORD col)
{
    return SDL_Color{Uint8(GETR(col)), Uint8(GETG(col)), Uint8(GETB(col)), Uint8(GETA(col))};
}

// There is no colour-add combine; a colour-add quad shows the texture's own colour
// (an untextured one its vertex colour).
DWORD VertexColor(DWORD col, int blend, bool textured)
{
    // A textured 0x80FF0000 with BLEND_COLORADD becomes 0x80FFFFFF: the alpha still fades the
    // quad, while multiplying the texture by white leaves its colour alone.
    return (textured && (blend & BLEND_COLORADD)) ? ((col & 0xFF000000u) | 0x00FFFFFFu) : col;
}

// Untextured quads spread the white texel over the whole quad.
const SDL_FPoint WHITE_CORNERS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

SDL_BlendMode ToSdlBlend(int blend)
{
    return (blend & BLEND_ALPHABLEND) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
}

// Tests the same bit as ToSdlBlend. Change the two together, or a quad blends differently with the
// renderer and in software.
Raster::Blend ToRasterBlend(int blend)
{
    return (blend & BLEND_ALPHABLEND) ? Raster::Blend::Alpha : Raster::Blend::Add;
}

// Lowers the text but not the word, so the word must be given in lower case. A null text counts as
// empty and contains none of the names looked for.
bool Contains(const char* text, const char* word)
{
    std::string lower = text ? text : "";
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may have.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

// Both keep blue, green and red in the same bytes as our pixels.
bool IsOurLayout(Uint32 format)
{
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

// Decoded pictures kept while they are not drawn: about twice what the busiest screen draws.
const size_t PICTURE_BUDGET = size_t(64) << 20;
// Letting pictures go stops at this share of the budget, so it happens in batches.
const size_t PICTURE_BUDGET_LOW_PERCENT = 75;
// Pictures drawn this recently stay whatever the budget: they would be decoded again and again.
const uint64_t RECENT_FRAMES = 120;

// A graphics card shows as a device node; without one, OpenGL could only be a software
// rasteriser, and trying it would load that whole driver for nothing.
bool HasGraphicsDevice()
{
    // With an error_code, exists answers false instead of throwing when a path can't be examined.
    std::error_code ec;
    for (const char* path : {"/dev/dri", "/dev/nvidia0"})
        if (std::filesystem::exists(path, ec))
            return true;
    return false;
}

} // namespace

// Scales and turns the point about (cx, cy), then moves it by (tx, ty). With cx 100, tx 10, m11 2
// and m12 0, an x of 110 gives 2 * 10 + 100 + 10 = 130.
void SdlGraphics::Transform::Apply(float* x, float* y) const
{
    if (identity)
        return;
    // Both offsets are taken before *x is overwritten, since the new y needs the old x too.
    const float px = *x - cx, py = *y - cy;
    *x = m11 * px + m12 * py + cx + tx;
    *y = m21 * px + m22 * py + cy + ty;
}

// A quad whose every corner is fully transparent changes no pixel in either blend mode.
bool SdlGraphics::IsInvisible(const hgeQuad& quad)
{
    return std::all_of(std::begin(quad.v), std::end(quad.v), [](const hgeVertex& v) { return GETA(v.col) == 0; });
}

SdlGraphics::SdlGraphics() = default;

SdlGraphics::~SdlGraphics()
{
    Close();
}

// ---- Choosing the way of drawing ----

bool SdlGraphics::Open(SDL_Window* window)
{
    m_window = window;
    m_windowFormat = SDL_GetWindowPixelFormat(window);
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL's dummy driver has no visible window, so the software way skips sending frames to it.
    m_headless = driver && std::strcmp(driver, "dummy") == 0;
    m_renderer = CreateRenderer(window);
    // A null renderer is no failure here: it is how CreateRenderer asks for drawing in software.
    return m_renderer ? OpenRenderer() : OpenSoftware();
}

// Returns null when drawing in software is the better or the only way: the hint says so, no
// graphics device is found, SDL can't create a renderer, or the one it creates turns out to be a
// software rasteriser.
SDL_Renderer* SdlGraphics::CreateRenderer(SDL_Window* window)
{
    // A driver named in SDL's own hint is taken as it is; "software" is ours.
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // An empty hint counts as no hint, so the device check and the rasteriser check still apply.
    const bool named = forced && *forced;
    if ((named && SDL_strcasecmp(forced, SOFTWARE_NAME) == 0) || (!named && !HasGraphicsDevice()))
        return nullptr;
    // Presentation waits for the display where it tells its refresh rate.
    SDL_DisplayMode mode;
    const bool knownRate =
        SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 && mode.refresh_rate > 0;
    const Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (knownRate ? SDL_RENDERER_PRESENTVSYNC : 0);
    // Index -1 lets SDL take the first driver that supports the flags, or the one its hint names.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer && !named && IsSoftwareRasteriser(renderer))
    {
        // Its pixels cost more than our own drawing of the same.
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return renderer;
}

// Asks SDL first and the OpenGL driver second, since SDL reports an OpenGL renderer as accelerated
// even when the driver below it computes on the processor.
bool SdlGraphics::IsSoftwareRasteriser(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    // A renderer that can't describe itself is treated as software too.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))
        return true;
    // Comparing six characters covers "opengl" as well as "opengles" and "opengles2". Renderers of
    // other kinds have no glGetString to ask and are accepted.
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    // The renderer's context is current: its driver names itself.
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int GL_RENDERER_NAME = 0x1F01;
    // If the function or the name is missing, name stays null, Contains finds nothing and the
    // renderer is kept.
    const char* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER_NAME)) : nullptr;
    return Contains(name, "llvmpipe") || Contains(name, "softpipe") || Contains(name, "swrast") ||
           Contains(name, "software");
}

bool SdlGraphics::OpenRenderer()
{
    SDL_RendererInfo info;
    const bool known = SDL_GetRendererInfo(m_renderer, &info) == 0;
    m_rendererName = known && info.name ? info.name : "";
    // A size of 0 means that the driver states no limit, so the default side stays.
    if (known && info.max_texture_width > 0 && info.max_texture_height > 0)
        m_maxTextureSide = std::min({MAX_TEXTURE_SIDE, info.max_texture_width, info.max_texture_height});
    // The single white texel that untextured quads are drawn with. Its update below passes a pitch
    // of 4, one pixel of four bytes.
    m_white = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const uint32_t white = 0xFFFFFFFF;
    if (!m_white || SDL_UpdateTexture(m_white, nullptr, &white, 4) != 0)
    {
        // The message is written before Close, whose own SDL calls could replace SDL's error text.
        // Close leaves m_error alone, so the caller can still read it.
        std::snprintf(m_error, sizeof(m_error), "Can't create texture: %s", SDL_GetError());
        Close();
        return false;
    }
    // Textures added before the renderer existed still hold their pixels; they move into SDL
    // textures now.
    for (auto& [handle, tex] : m_textures)
        Upload(tex);
    return true;
}

bool SdlGraphics::OpenSoftware()
{
    // The frame goes to the window as it is, not through a renderer of SDL's own; but a
    // Wayland window has no surface to take it so, and SDL puts it through one there. SDL
    // settles this at the first window surface of the run.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "wayland") != 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The hint above has to be set before this call, which creates the window surface.
    if (!SDL_GetWindowSurface(m_window))
    {
        std::snprintf(m_error, sizeof(m_error), "Can't create renderer: %s", SDL_GetError());
        return false;
    }
    m_software = true;
    m_rendererName = SOFTWARE_NAME;
    return true;
}

// Returns the object to its unopened state. Pointers are nulled and containers emptied, so a
// second call does no harm, as when OpenRenderer fails and the destructor follows.
void SdlGraphics::Close()
{
    // A captured frame may still exist only in the screen's pixels, which go below. Converting it
    // first lets GetFrame answer after closing.
    if (!m_frameConverted && m_frameFromScreen && m_screen.data)
        ConvertScreenFrame();
    // SDL textures go before their renderer: SDL_DestroyRenderer frees the textures it still owns,
    // and these pointers would then be stale.
    for (auto& [handle, tex] : m_textures)
        if (tex.sdl)
            SDL_DestroyTexture(tex.sdl);
    // m_nextHandle is not set back, so a handle from before Close doesn't come to mean a texture
    // created later.
    m_textures.clear();
    m_residentBytes = 0;
    m_targets.clear();
    if (m_white)
        SDL_DestroyTexture(m_white);
    m_white = nullptr;
    if (m_kept)
        SDL_DestroyTexture(m_kept);
    m_kept = nullptr;
    m_keptSize = SDL_Point{0, 0};
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
    m_software = false;
    m_rendererName.clear();
    m_maxTextureSide = MAX_TEXTURE_SIDE;
    m_screen = Raster::Surface();
    m_screenIsWindow = false;
    m_drawnScreen = ScreenView();
    m_shownView = ScreenView();
    m_screenValid = false;
    m_screenFrame = Raster::Frame();
    m_targetFrame = Raster::Frame();
    m_sceneSurface = nullptr;
    m_window = nullptr;
    m_inScene = false;
    m_sceneTarget = 0;
    m_transform = Transform();
}

// Takes effect when PrepareScreen next runs, at the next software scene on the screen. A width or
// height of 0 or less turns the limit off.
void SdlGraphics::SetSoftwareScreenLimit(int width, int height)
{
    m_limitWidth = width;
    m_limitHeight = height;
}

// In software, a side of 0 or less stands for the window's own size.
void SdlGraphics::SetLogicalSize(int width, int height)
{
    // Applied as our own viewport and scale at each scene: SDL's logical size would also
    // rewrite the mouse events, which the input maps itself.
    m_logicalWidth = width;
    m_logicalHeight = height;
}

// Places the logical screen in the current render target. It must run after the target is set, as
// viewport, scale and output size all refer to that target.
void SdlGraphics::ApplyScreenView()
{
    // SDL multiplies a viewport by the scale in force when it is set. The scale is therefore 1
    // while view.place is given in pixels, and the real scale follows.
    SDL_RenderSetScale(m_renderer, 1.0f, 1.0f);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    const ScreenView view = ScreenView::Fit(m_logicalWidth, m_logicalHeight, w, h);
    if (view.IsIdentity())
    {
        SDL_RenderSetViewport(m_renderer, nullptr);
        return;
    }
    SDL_RenderSetViewport(m_renderer, &view.place);
    SDL_RenderSetScale(m_renderer, view.scale, view.scale);
}

// Covers the textures that exist already; later ones read m_linearFilter when created. In software
// each quad notes the filter as it is recorded, so quads recorded earlier keep theirs.
void SdlGraphics::SetTextureFilter(bool linear)
{
    m_linearFilter = linear;
    for (auto& [handle, tex] : m_textures)
        if (tex.sdl)
            SDL_SetTextureScaleMode(tex.sdl, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// ---- Scenes ----

bool SdlGraphics::BeginScene(HTARGET target)
{
    // Scenes don't nest: a second BeginScene is refused until EndScene, even for another target.
    if (!IsOpen() || m_inScene)
        return false;
    if (!(m_software ? BeginSoftwareScene(target) : BeginRendererScene(target)))
        return false;
    m_inScene = true;
    m_sceneTarget = target;
    // ToDrawnScreen looks at m_sceneTarget, so the target is noted first. Each scene starts from
    // the identity transform, whatever the last one set.
    m_transform = ToDrawnScreen(Transform());
    return true;
}

bool SdlGraphics::BeginRendererScene(HTARGET target)
{
    SDL_Texture* sdlTarget = nullptr;
    if (target)
    {
        const Texture* tex = FindTexture(GetTargetTexture(target));
        if (!tex || !tex->sdl)
            return false;
        sdlTarget = tex->sdl;
    }
    else
        sdlTarget = KeptFrame();
    // When the kept texture can't be made, sdlTarget is null and the scene draws straight to the
    // window. PresentKeptFrame then has nothing to copy and just presents.
    if (SDL_SetRenderTarget(m_renderer, sdlTarget) != 0)
        return false;
    // Comes after SDL_SetRenderTarget, which brings the new target's own viewport and scale with
    // it.
    if (!target)
        ApplyScreenView();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return true;
}

bool SdlGraphics::BeginSoftwareScene(HTARGET target)
{
    if (target)
    {
        Texture* tex = FindTexture(GetTargetTexture(target));
        if (!tex || !tex->image.data)
            return false;
        // Points into the texture's entry in m_textures, which is why FreeTarget clears it if the
        // target is freed during its scene.
        m_sceneSurface = &tex->image;
    }
    else
    {
        PrepareScreen();
        m_sceneSurface = &m_screen;
    }
    // The clip starts as the whole surface again; a clip set in an earlier scene doesn't carry
    // over.
    m_clip = Raster::Rect{0, 0, m_sceneSurface->width, m_sceneSurface->height};
    (target ? m_targetFrame : m_screenFrame).Begin(m_sceneSurface->width, m_sceneSurface->height, m_frameTime);
    return m_sceneSurface->data != nullptr;
}

// Chooses the size of the software screen and whose memory holds it. The order matters: work out
// size and place, rescue a captured frame, replace the pixels, then compare with the old ones.
void SdlGraphics::PrepareScreen()
{
    // Drawn straight into the window's pixels when they fit, so presenting copies nothing;
    // a kept frame or a scaled screen needs pixels of its own.
    SDL_Surface* window = SDL_GetWindowSurface(m_window);
    // Noted before anything changes. If pixels, size or pitch differ at the end, m_screenValid
    // turns false and PresentSoftware tells Damage that the old contents can't be built on.
    const uint32_t* lastPixels = m_screen.data;
    const int lastWidth = m_screen.width, lastHeight = m_screen.height, lastPitch = m_screen.pitch;
    int w = m_logicalWidth > 0 ? m_logicalWidth : (window ? window->w : 0);
    int h = m_logicalHeight > 0 ? m_logicalHeight : (window ? window->h : 0);
    // A full screen of many times the windowed screen's pixels is drawn at that size: each
    // picture then lands one to one, and only what changed is enlarged.
    m_drawnScreen = ScreenView();
    if (m_limitWidth > 0 && m_limitHeight > 0)
    {
        const ScreenView drawn = ScreenView::Fit(m_limitWidth, m_limitHeight, w, h);
        if (!drawn.IsIdentity() && drawn.scale > 1.0f)
        {
            // From here the scene is recorded at the smaller size. ToDrawnScreen and
            // ClipToDrawnScreen map coordinates down to it, and WindowView maps the finished
            // screen back up.
            m_drawnScreen = drawn;
            w = drawn.width;
            h = drawn.height;
        }
    }
    // Drawing into the window needs the same size, the same pixel layout and memory that needs no
    // locking. Capturing rules it out, because GetFrame reads the screen's pixels later, when the
    // window may have replaced its own.
    const bool toWindow = window && !m_capture && !SDL_MUSTLOCK(window) && IsOurLayout(window->format->format) &&
                          window->w == w && window->h == h;
    // A kept frame still in the screen's pixels is read out before they go.
    if (!m_frameConverted && m_frameFromScreen && m_screen.data &&
        (toWindow != m_screenIsWindow || w != m_screen.width || h != m_screen.height))
        ConvertScreenFrame();
    m_screenIsWindow = toWindow;
    if (m_screenIsWindow)
    {
        // Gives up the screen's own pixels. That is why the next branch compares the storage size
        // too: a screen that was wrapped around the window may have the right width and height
        // without any storage.
        m_screen.Release();
        // SDL gives the pitch in bytes and Wrap takes it in pixels, hence the division by 4: 5120
        // bytes make 1280 pixels.
        m_screen.Wrap(static_cast<uint32_t*>(window->pixels), w, h, window->pitch / 4);
    }
    else if (m_screen.width != w || m_screen.height != h || m_screen.storage.size() != size_t(w) * size_t(h))
        m_screen.Allocate(w, h);
    else
        m_screen.Wrap(m_screen.storage.data(), w, h, w);
    // Other pixels than last time hold nothing to build on.
    if (m_screen.data != lastPixels || m_screen.width != lastWidth || m_screen.height != lastHeight ||
        m_screen.pitch != lastPitch)
        m_screenValid = false;
}

// Without an open scene this does nothing, so a scene that BeginScene refused is neither replayed
// nor presented.
void SdlGraphics::EndScene()
{
    if (!m_inScene)
        return;
    m_inScene = false;
    // A target's scene is not presented. In software its draws are replayed here over the whole
    // surface, so that screen quads sampling the target find it finished. The surface is null if
    // the target was freed meanwhile.
    if (m_sceneTarget)
    {
        if (m_renderer)
            SDL_SetRenderTarget(m_renderer, nullptr);
        else if (m_sceneSurface)
            m_targetFrame.Replay(*m_sceneSurface, Raster::Rect{0, 0, m_sceneSurface->width, m_sceneSurface->height});
        m_sceneTarget = 0;
        m_sceneSurface = nullptr;
        return;
    }
    if (m_software)
    {
        PresentSoftware();
        return;
    }
    PresentKeptFrame();
}

// Returns the texture that the screen is drawn into, made anew when the window's output size
// changes. The old frame is lost with the old texture.
SDL_Texture* SdlGraphics::KeptFrame()
{
    // While a texture is the render target, SDL reports that texture's size as the output size;
    // the window's is wanted here.
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_Point size{0, 0};
    if (SDL_GetRendererOutputSize(m_renderer, &size.x, &size.y) != 0)
        return nullptr;
    if (m_kept && size.x == m_keptSize.x && size.y == m_keptSize.y)
        return m_kept;
    if (m_kept)
        SDL_DestroyTexture(m_kept);
    m_kept = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    m_keptSize = m_kept ? size : SDL_Point{0, 0};
    // Without blending the copy replaces what is in the window, whatever alpha the drawing left in
    // the frame.
    if (m_kept)
        SDL_SetTextureBlendMode(m_kept, SDL_BLENDMODE_NONE);
    return m_kept;
}

// Copies the kept texture to the window and presents it. The texture isn't changed, so
// PresentAgain can call this any number of times.
void SdlGraphics::PresentKeptFrame()
{
    if (m_kept)
    {
        // The window becomes the target first, so that viewport, scale and clip are reset for the
        // window and not for the kept texture.
        SDL_SetRenderTarget(m_renderer, nullptr);
        SDL_RenderSetViewport(m_renderer, nullptr);
        SDL_RenderSetScale(m_renderer, 1.0f, 1.0f);
        SDL_RenderSetClipRect(m_renderer, nullptr);
        // Shown again in a window of another size, the frame keeps its shape.
        SDL_Point window{0, 0};
        SDL_GetRendererOutputSize(m_renderer, &window.x, &window.y);
        const SDL_Rect place = ScreenView::Letterbox(m_keptSize.x, m_keptSize.y, window.x, window.y);
        // Black fills the bars that the letterbox leaves.
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_kept, nullptr, &place);
    }
    // Read before presenting, since the back buffer's contents are undefined after
    // SDL_RenderPresent.
    if (m_capture)
        Capture();
    SDL_RenderPresent(m_renderer);
}

// Shows the last finished frame without drawing a new one. Returns false when there is no such
// frame or a scene is open.
bool SdlGraphics::PresentAgain()
{
    if (m_renderer)
    {
        if (!m_kept || m_inScene)
            return false;
        PresentKeptFrame();
        return true;
    }
    if (!m_software || !m_screenValid || m_inScene || !m_screen.data)
        return false;
    // With no visible window there is nothing to send, which counts as shown.
    if (m_headless)
        return true;
    if (m_screenIsWindow)
    {
        if (SDL_UpdateWindowSurface(m_window) == 0)
            return true;
        // Resized: the window's pixels, which hold the frame, go with the window's next ones.
        Raster::Surface own;
        // The copy must be made before CopyFrameToWindow asks for the window surface, as SDL then
        // frees the outdated one and its pixels. It goes row by row because the window's pitch may
        // be wider than a row.
        own.Allocate(m_screen.width, m_screen.height);
        for (int y = 0; y < m_screen.height; ++y)
            std::memcpy(own.Row(y), m_screen.Row(y), size_t(m_screen.width) * 4);
        m_screen = std::move(own);
        m_screenIsWindow = false;
    }
    CopyFrameToWindow(m_screen);
    return true;
}

// Paints the recorded frame and shows what changed. Until this runs, the screen's pixels still
// hold the previous frame, which GetFrame relies on.
void SdlGraphics::PresentSoftware()
{
    m_sceneSurface = nullptr;
    const std::vector<Raster::Rect> damage = m_screenFrame.Damage(!m_screenValid);
    for (const Raster::Rect& r : damage)
        m_screenFrame.Replay(m_screen, r);
    m_screenFrame.Finish();
    m_screenValid = true;
    ++m_softwareFrame;
    // Comes after the replay, which reads the pictures that the recorded quads point to.
    KeepWithinBudget();
    if (m_capture)
    {
        // The screen keeps the frame until the next one is drawn; it is read from there when
        // asked, as the window shows it.
        m_frameFromScreen = true;
        m_capturedView = m_screenIsWindow ? ScreenView() : WindowView();
        // A shrunk frame is handed out at the size it was drawn, as if it had no view; just
        // enlarging is repeated for the capture.
        if (m_capturedView.scale < 1.0f)
            m_capturedView = ScreenView();
        m_frameWidth = m_screen.width;
        m_frameHeight = m_screen.height;
        if (!m_capturedView.IsIdentity())
            SDL_GetWindowSize(m_window, &m_frameWidth, &m_frameHeight);
        m_frameConverted = false;
    }
    // An unchanged frame sends nothing to the window and isn't counted in m_framesShown, but a
    // capture has been noted above all the same.
    if (damage.empty())
        return;
    ++m_framesShown;
    if (m_screenIsWindow)
    {
        std::vector<SDL_Rect> rects;
        // Raster rectangles hold two corners, SDL's a corner and a size: {10, 20, 50, 60} becomes
        // x 10, y 20, w 40, h 40.
        for (const Raster::Rect& r : damage)
            rects.push_back(SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
        SDL_UpdateWindowSurfaceRects(m_window, rects.data(), int(rects.size()));
        m_shownView = ScreenView();
    }
    else if (!m_headless && !EnlargeToWindow(damage))
    {
        // The window no longer holds an enlargement at the noted place. Resetting the view makes
        // the next EnlargeToWindow notice the difference and paint the whole window, bars
        // included.
        m_shownView = ScreenView();
        CopyFrameToWindow(m_screen);
    }
}

// Tells where the drawn screen lies in the window and how much it is enlarged, joining two fits
// into one when the screen is drawn smaller than its logical size.
ScreenView SdlGraphics::WindowView() const
{
    int w = 0, h = 0;
    if (SDL_Surface* window = SDL_GetWindowSurface(m_window))
        w = window->w, h = window->h;
    if (m_drawnScreen.IsIdentity())
        return ScreenView::Fit(m_screen.width, m_screen.height, w, h);
    // The screen drawn smaller lands on the screen, which lands in the window.
    const int screenW = m_logicalWidth > 0 ? m_logicalWidth : w, screenH = m_logicalHeight > 0 ? m_logicalHeight : h;
    ScreenView view = ScreenView::Fit(screenW, screenH, w, h);
    if (view.IsIdentity())
        return m_drawnScreen;
    // The two maps are chained. A drawn screen at y 60 with scale 2, on a screen shown at y 0 with
    // scale 1.5, lands at y 0 + 60 * 1.5 = 90 with scale 3.
    view.width = m_drawnScreen.width;
    view.height = m_drawnScreen.height;
    view.place.x += int(std::lround(float(m_drawnScreen.place.x) * view.scale));
    view.place.y += int(std::lround(float(m_drawnScreen.place.y) * view.scale));
    view.place.w = int(std::lround(float(m_drawnScreen.place.w) * view.scale));
    view.place.h = int(std::lround(float(m_drawnScreen.place.h) * view.scale));
    // Multiplied last: the lines above need the scale from screen to window alone.
    view.scale *= m_drawnScreen.scale;
    return view;
}

// Enlarges the changed parts straight into the window's pixels. On false nothing has been painted,
// and PresentSoftware falls back to CopyFrameToWindow.
bool SdlGraphics::EnlargeToWindow(const std::vector<Raster::Rect>& damage)
{
    SDL_Surface* window = SDL_GetWindowSurface(m_window);
    const ScreenView view = WindowView();
    // Shrinking, and windows of another layout, go through SDL's own scaling, whole.
    if (!window || SDL_MUSTLOCK(window) || !IsOurLayout(window->format->format) || view.IsIdentity() ||
        view.scale < 1.0f || m_screen.width < 2 || m_screen.height < 2)
        return false;
    Raster::Surface pixels;
    // Wraps the window's own memory, so what Raster writes is in the window surface without a
    // further copy.
    pixels.Wrap(static_cast<uint32_t*>(window->pixels), window->w, window->h, window->pitch / 4);
    const Raster::Rect place{view.place.x, view.place.y, view.place.x + view.place.w, view.place.y + view.place.h};
    std::vector<Raster::Rect> areas;
    // Compares with the place used last. If it is the same, the window still holds the previous
    // enlargement and the damaged areas are enough.
    const bool moved = m_shownView.place.x != view.place.x || m_shownView.place.y != view.place.y ||
                       m_shownView.place.w != view.place.w || m_shownView.place.h != view.place.h;
    // Moved (or shown for the first time), the bars are black again around it.
    if (moved)
        Raster::Clear(pixels, Raster::Rect{0, 0, window->w, window->h}, 0xFF000000);
    // A full repaint uses the picture's exact place. Partial areas are cut to that place, since
    // WindowArea widens them and could otherwise reach into the bars.
    if (moved || (damage.size() == 1 && damage[0] == Raster::Rect{0, 0, m_screen.width, m_screen.height}))
        areas.push_back(place);
    else
        for (const Raster::Rect& r : damage)
            areas.push_back(Raster::Intersect(place, WindowArea(r, view)));
    std::vector<SDL_Rect> rects;
    for (const Raster::Rect& area : areas)
    {
        Raster::Enlarge(m_screen, Raster::Enlargement{view.place.x, view.place.y, view.scale}, pixels, area);
        rects.push_back(SDL_Rect{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0});
    }
    // The bars were cleared as well, so the whole window is sent and not just the picture.
    if (moved)
        rects.assign(1, SDL_Rect{0, 0, window->w, window->h});
    SDL_UpdateWindowSurfaceRects(m_window, rects.data(), int(rects.size()));
    m_shownView = view;
    return true;
}

Raster::Rect SdlGraphics::WindowArea(const Raster::Rect& r, const ScreenView& view)
{
    // Each window pixel filters the two screen pixels about it: a screen pixel more all round.
    const auto edge = [&view](int at, int origin, bool up) {
        const float v = float(origin) + float(at) * view.scale;
        return int(up ? std::ceil(v) : std::floor(v));
    };
    // The near edges round down and the far ones up, so no touched pixel is missed. With scale 1.5
    // and origin 5, columns 10 to 20 become floor(5 + 9 * 1.5) = 18 to ceil(5 + 21 * 1.5) = 37.
    return Raster::Rect{edge(r.x0 - 1, view.place.x, false), edge(r.y0 - 1, view.place.y, false),
                        edge(r.x1 + 1, view.place.x, true), edge(r.y1 + 1, view.place.y, true)};
}

// Changes a transform to logical coordinates into one to the smaller drawn screen. Targets are
// drawn at their own size, and the renderer scales by itself, so both get the transform back
// unchanged.
SdlGraphics::Transform SdlGraphics::ToDrawnScreen(Transform t) const
{
    if (!m_software || m_sceneTarget || m_drawnScreen.IsIdentity())
        return t;
    // p on the screen is (p - place) / scale on the screen drawn: the same map with its
    // factors divided, so that the letterbox's own transform comes out exactly 1:1.
    const float s = m_drawnScreen.scale;
    // Apply skips an identity by its flag. Here its factors are written out, because they are
    // about to be divided.
    if (t.identity)
        t = Transform{false, 0, 0, 0, 0, 1, 0, 0, 1};
    // Apply adds cx again at the end, so it is subtracted here. An identity with place.x 100 and
    // scale 2 gets tx -50 and m11 0.5, and x 300 lands at 150 - 50 = 100, which is (300 - 100) /
    // 2.
    t.tx = (t.cx + t.tx - float(m_drawnScreen.place.x)) / s - t.cx;
    t.ty = (t.cy + t.ty - float(m_drawnScreen.place.y)) / s - t.cy;
    t.m11 /= s;
    t.m12 /= s;
    t.m21 /= s;
    t.m22 /= s;
    return t;
}

// Rounds outwards, so a pixel that the clip covers in part stays drawable. With place.x 0 and
// scale 2, x 3 and w 4 give floor(1.5) = 1 to ceil(3.5) = 4.
Raster::Rect SdlGraphics::ClipToDrawnScreen(int x, int y, int w, int h) const
{
    if (m_sceneTarget || m_drawnScreen.IsIdentity())
        return Raster::Rect{x, y, x + w, y + h};
    const ScreenView& v = m_drawnScreen;
    const auto at = [&v](int p, int origin, bool up) {
        const float f = float(p - origin) / v.scale;
        return int(up ? std::ceil(f) : std::floor(f));
    };
    return Raster::Rect{at(x, v.place.x, false), at(y, v.place.y, false), at(x + w, v.place.x, true),
                        at(y + h, v.place.y, true)};
}

// Fills m_frame from the screen's pixels, which must still hold the captured frame. Callers test
// m_screen.data first, and PrepareScreen calls this before it changes the size or the owner of
// those pixels.
void SdlGraphics::ConvertScreenFrame() const
{
    m_frameConverted = true;
    if (!m_capturedView.IsIdentity())
    {
        // Enlarged as the window got it, bars and all.
        m_frame.assign(size_t(m_frameWidth) * size_t(m_frameHeight), 0xFF000000u);
        Raster::Surface window;
        window.Wrap(m_frame.data(), m_frameWidth, m_frameHeight, m_frameWidth);
        const ScreenView& v = m_capturedView;
        Raster::Enlarge(m_screen, Raster::Enlargement{v.place.x, v.place.y, v.scale}, window,
                        Raster::Rect{v.place.x, v.place.y, v.place.x + v.place.w, v.place.y + v.place.h});
        // The enlarged pixels may carry any alpha; a captured frame is handed out opaque.
        for (DWORD& pixel : m_frame)
            pixel |= 0xFF000000u;
        return;
    }
    // Row by row, since the screen's pitch may exceed its width while m_frame is packed tightly.
    m_frame.resize(size_t(m_screen.width) * size_t(m_screen.height));
    for (int y = 0; y < m_screen.height; ++y)
    {
        const uint32_t* row = m_screen.Row(y);
        DWORD* out = m_frame.data() + size_t(y) * size_t(m_screen.width);
        for (int x = 0; x < m_screen.width; ++x)
            out[x] = row[x] | 0xFF000000u;
    }
}

// Sends a whole frame to the window: a plain copy when size and layout match, otherwise a scaled
// blit by SDL with black bars.
void SdlGraphics::CopyFrameToWindow(const Raster::Surface& frame)
{
    SDL_Surface* window = SDL_GetWindowSurface(m_window);
    if (!window || !frame.data)
        return;
    if (window->w == frame.width && window->h == frame.height && IsOurLayout(window->format->format) &&
        !SDL_MUSTLOCK(window))
    {
        // Frame and window may have different pitches, so the rows are copied one at a time.
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(static_cast<char*>(window->pixels) + ptrdiff_t(y) * window->pitch, frame.Row(y),
                        size_t(frame.width) * 4);
    }
    else if (SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(frame.data, frame.width, frame.height, 32,
                                                                      frame.pitch * 4, SDL_PIXELFORMAT_ARGB8888))
    {
        SDL_Rect place = ScreenView::Letterbox(frame.width, frame.height, window->w, window->h);
        // Blending would mix the frame with the black fill by its alpha; this copies the colours
        // as they are.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
        SDL_BlitScaled(source, nullptr, window, &place);
        // The surface was made around frame.data and doesn't own it, so freeing it leaves the
        // frame's pixels in place.
        SDL_FreeSurface(source);
    }
    SDL_UpdateWindowSurface(m_window);
}

// Reads the window's pixels back after the frame was copied there and before it is presented.
// GetFrame converts them later.
void SdlGraphics::Capture()
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return;
    // Read in the window's own format, which is a plain copy; converting waits until a test asks.
    m_frameFromScreen = false;
    m_frameFormat = m_windowFormat;
    // The buffer has one 32-bit value per pixel and the read uses a pitch of w * 4. A window
    // format of another size, such as 16 bits, is read as ARGB8888 instead.
    if (SDL_BYTESPERPIXEL(m_frameFormat) != 4)
        m_frameFormat = SDL_PIXELFORMAT_ARGB8888;
    m_rawFrame.resize(size_t(w) * size_t(h));
    // The whole window, bars included, not just the screen's viewport.
    SDL_RenderSetScale(m_renderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(m_renderer, nullptr);
    if (SDL_RenderReadPixels(m_renderer, nullptr, m_frameFormat, m_rawFrame.data(), w * 4) != 0)
        return;
    m_frameWidth = w;
    m_frameHeight = h;
    m_frameConverted = false;
}

// ---- Drawing ----

void SdlGraphics::Clear(DWORD color)
{
    // In software a clear is recorded in its place among the other draws and painted at the
    // replay.
    if (m_software)
    {
        if (m_sceneSurface)
            Recording().AddClear(color);
        return;
    }
    if (!m_renderer)
        return;
    SDL_SetRenderDrawColor(m_renderer, GETR(color), GETG(color), GETB(color), GETA(color));
    SDL_RenderClear(m_renderer);
}

void SdlGraphics::RenderLine(float x1, float y1, float x2, float y2, DWORD color)
{
    if (!IsOpen() || !m_drawing)
        return;
    // The ends are transformed at the call, so a later SetTransform doesn't move lines already
    // recorded.
    m_transform.Apply(&x1, &y1);
    m_transform.Apply(&x2, &y2);
    if (m_software)
    {
        if (m_sceneSurface)
            Recording().AddLine(x1, y1, x2, y2, color, m_clip);
        return;
    }
    // A line brings no blend mode of its own and is blended by its alpha.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, GETR(color), GETG(color), GETB(color), GETA(color));
    SDL_RenderDrawLineF(m_renderer, x1, y1, x2, y2);
}

void SdlGraphics::RenderQuad(const hgeQuad& quad)
{
    if (!IsOpen() || !m_drawing || IsInvisible(quad))
        return;
    if (m_software)
        RenderQuadInSoftware(quad);
    else
        RenderQuadWithRenderer(quad);
}

void SdlGraphics::RenderQuadWithRenderer(const hgeQuad& quad)
{
    // Untextured quads draw with a white texel, so every blend mode takes the same road.
    SDL_Texture* sdlTex = m_white;
    if (quad.tex)
    {
        const Texture* tex = FindTexture(quad.tex);
        if (!tex || !tex->sdl)
            return;
        sdlTex = tex->sdl;
    }
    // SDL keeps the blend mode with the texture, so it is set before each draw: two quads may use
    // one texture with different blends.
    SDL_SetTextureBlendMode(sdlTex, ToSdlBlend(quad.blend));
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
    {
        float x = quad.v[i].x, y = quad.v[i].y;
        m_transform.Apply(&x, &y);
        v[i].position = SDL_FPoint{x, y};
        v[i].color = ToSdlColor(VertexColor(quad.v[i].col, quad.blend, quad.tex != 0));
        v[i].tex_coord = quad.tex ? SDL_FPoint{quad.v[i].tx, quad.v[i].ty} : WHITE_CORNERS[i];
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int INDICES[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, sdlTex, v, 4, INDICES, 6);
}

// Resolves texture, filter, transform and clip now and records the quad for the replay in
// EndScene. Outside a scene, or after the scene's target was freed, there is no surface and the
// quad is dropped.
void SdlGraphics::RenderQuadInSoftware(const hgeQuad& quad)
{
    if (!m_sceneSurface)
        return;
    Raster::Paint paint;
    paint.blend = ToRasterBlend(quad.blend);
    paint.linear = m_linearFilter;
    bool changing = false;
    if (quad.tex)
    {
        Texture* tex = FindTexture(quad.tex);
        if (!tex)
            return;
        if (!tex->image.data)
            ++m_decodesWhileDrawing;
        // Brings back pixels that the budget let go. If the file can't be decoded, the quad is
        // skipped.
        if (!MakeResident(*tex))
            return;
        // Marks the picture as recently drawn, which keeps KeepWithinBudget from choosing it for
        // the next RECENT_FRAMES frames.
        tex->lastDrawn = m_softwareFrame;
        paint.texture = &tex->image;
        // A target can be drawn anew under the same handle, so an equal handle doesn't mean equal
        // pixels.
        changing = tex->isTarget;
    }
    Raster::Vertex v[4];
    for (int i = 0; i < 4; ++i)
    {
        v[i].x = quad.v[i].x;
        v[i].y = quad.v[i].y;
        m_transform.Apply(&v[i].x, &v[i].y);
        v[i].u = quad.v[i].tx;
        v[i].v = quad.v[i].ty;
        v[i].color = VertexColor(quad.v[i].col, quad.blend, quad.tex != 0);
    }
    Recording().AddQuad(v, quad.tex, paint, changing, m_clip);
}

void SdlGraphics::SetClipping(int x, int y, int w, int h)
{
    // Four zeros mean no clipping, not an empty clip.
    const bool whole = x == 0 && y == 0 && w == 0 && h == 0;
    if (m_software)
    {
        if (m_sceneSurface)
            m_clip = whole ? Raster::Rect{0, 0, m_sceneSurface->width, m_sceneSurface->height}
                           : ClipToDrawnScreen(x, y, w, h);
        return;
    }
    if (!m_renderer)
        return;
    const SDL_Rect rect{x, y, w, h};
    SDL_RenderSetClipRect(m_renderer, whole ? nullptr : &rect);
}

// Scales first, then turns by rot in radians about (x, y), then moves by (dx, dy). With rot 0,
// hscale 2 and vscale 1 the factors are 2, 0, 0, 1.
void SdlGraphics::SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale)
{
    Transform t;
    // Seven zeros mean no transform. Scales of 0 with any other value set are taken literally and
    // bring all points to (x + dx, y + dy).
    t.identity = x == 0 && y == 0 && dx == 0 && dy == 0 && rot == 0 && hscale == 0 && vscale == 0;
    if (!t.identity)
    {
        const float c = std::cos(rot), s = std::sin(rot);
        t.cx = x;
        t.cy = y;
        t.tx = dx;
        t.ty = dy;
        t.m11 = c * hscale;
        t.m12 = -s * vscale;
        t.m21 = s * hscale;
        t.m22 = c * vscale;
    }
    m_transform = ToDrawnScreen(t);
}

// ---- Textures and targets ----

HTEXTURE SdlGraphics::CreateTexture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    ImageCodec::Image image;
    image.width = width;
    image.height = height;
    // calloc's zeros make the texture fully transparent. The sides are widened to size_t first, so
    // that their product doesn't overflow an int.
    image.pixels.reset(static_cast<uint32_t*>(std::calloc(size_t(width) * size_t(height), sizeof(uint32_t))));
    if (!image.pixels)
        return 0;
    return AddTexture(std::move(image));
}

// Takes over the picture's pixels and returns a handle, or 0 if the upload fails. Before Open
// there is neither a renderer nor software drawing, and the pixels wait in the texture.
HTEXTURE SdlGraphics::AddTexture(ImageCodec::Image&& image, const void* file, size_t fileSize)
{
    Texture tex;
    tex.image.Adopt(std::move(image.pixels), image.width, image.height);
    if (m_renderer && !Upload(tex))
        return 0;
    // Without its file bytes a picture couldn't be decoded again. Such a texture is not counted in
    // m_residentBytes, and KeepWithinBudget leaves it alone.
    if (m_software && file && fileSize > 0)
    {
        const auto* bytes = static_cast<const uint8_t*>(file);
        tex.file.assign(bytes, bytes + fileSize);
        m_residentBytes += Bytes(tex);
    }
    const HTEXTURE handle = Store(std::move(tex));
    // May let go of the new picture itself, as it hasn't been drawn yet. Its handle stays valid
    // and drawing it decodes it.
    KeepWithinBudget();
    return handle;
}

// Works from the width and height, which stay after the pixels are released, so the same amount is
// added and taken off. A 1024 by 512 picture counts 2 MiB.
size_t SdlGraphics::Bytes(const Texture& tex)
{
    return size_t(tex.image.width) * size_t(tex.image.height) * sizeof(uint32_t);
}

// Makes sure that the pixels are in memory, decoding the stored file if they were let go. Returns
// false if there is no file, it doesn't decode, or its size differs from the one already given out
// and counted.
bool SdlGraphics::MakeResident(Texture& tex)
{
    if (tex.image.data)
        return true;
    ImageCodec::Image image;
    if (tex.file.empty() || !ImageCodec::Decode(tex.file.data(), tex.file.size(), &image) ||
        image.width != tex.image.width || image.height != tex.image.height)
        return false;
    tex.image.Adopt(std::move(image.pixels), image.width, image.height);
    m_residentBytes += Bytes(tex);
    return true;
}

// A kept picture is exempt from the budget and, in software, is decoded and prepared at once
// rather than while drawing. Unknown handles, targets and repeated calls change nothing.
void SdlGraphics::KeepTexture(HTEXTURE handle, bool keep)
{
    Texture* tex = FindTexture(handle);
    if (!tex || tex->isTarget || tex->kept == keep)
        return;
    tex->kept = keep;
    if (!keep)
    {
        // Whoever kept it knows it is not wanted soon.
        tex->lastDrawn = 0;
        KeepWithinBudget();
        return;
    }
    // Only drawing in software keeps pixels to look over.
    if (!m_software)
        return;
    const Uint64 start = SDL_GetPerformanceCounter();
    if (MakeResident(*tex))
    {
        tex->image.Survey();
        tex->image.MapClearBlocks();
    }
    // Adds up over several calls until TakePreparingSeconds reads the sum and sets it back to
    // zero.
    m_preparingSeconds += double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
    KeepWithinBudget();
}

double SdlGraphics::TakePreparingSeconds()
{
    return std::exchange(m_preparingSeconds, 0.0);
}

// False for textures that the renderer holds, since Upload releases their pixels here.
bool SdlGraphics::IsDecoded(HTEXTURE handle) const
{
    const Texture* tex = FindTexture(handle);
    return tex && tex->image.data;
}

// Zero selects the built-in PICTURE_BUDGET. A smaller budget takes effect at once.
void SdlGraphics::SetPictureBudget(size_t bytes)
{
    m_pictureBudget = bytes;
    KeepWithinBudget();
}

// Lets go of decoded pictures until the total is down to the low mark. Pictures that are kept,
// drawn recently or have no file are left out, so the total may stay above the budget.
void SdlGraphics::KeepWithinBudget()
{
    const size_t budget = m_pictureBudget ? m_pictureBudget : PICTURE_BUDGET;
    if (m_residentBytes <= budget)
        return;
    // Pictures never drawn go first, the first loaded first; then the least lately drawn.
    std::vector<std::pair<HTEXTURE, Texture*>> idle;
    // A picture last drawn in frame 100 becomes a candidate in frame 221, as 100 + 120 must be
    // less than the current frame.
    for (auto& [handle, tex] : m_textures)
        if (!tex.file.empty() && tex.image.data && !tex.kept &&
            (tex.lastDrawn == 0 || tex.lastDrawn + RECENT_FRAMES < m_softwareFrame))
            idle.emplace_back(handle, &tex);
    // Every picture drawn lately: nothing to let go, and no page to hand back, this frame.
    if (idle.empty())
        return;
    // Handles grow with each texture stored, so among equal lastDrawn values the smaller handle is
    // the older picture.
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) {
        return std::pair(a.second->lastDrawn, a.first) < std::pair(b.second->lastDrawn, b.first);
    });
    // Dividing first avoids an overflow with huge budgets. 64 MiB gives 671088 * 75 = 50331600
    // bytes; a budget below 100 bytes gives 0, and all candidates go.
    const size_t low = budget / 100 * PICTURE_BUDGET_LOW_PERCENT;
    for (const auto& [handle, tex] : idle)
    {
        if (m_residentBytes <= low)
            break;
        m_residentBytes -= Bytes(*tex);
        tex->image.Release();
    }
#if defined(__GLIBC__)
    // Freed pictures lie among live ones; hand their pages back.
    malloc_trim(0);
#endif
}

// Moves the pixels into an SDL texture. Afterwards the image keeps just its size, which the width
// and height getters still read. Targets and textures already uploaded are left as they are.
bool SdlGraphics::Upload(Texture& tex)
{
    if (tex.sdl || tex.isTarget)
        return true;
    tex.sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tex.image.width,
                                tex.image.height);
    if (!tex.sdl)
        return false;
    // SDL takes the pitch in bytes, the image has it in pixels.
    SDL_UpdateTexture(tex.sdl, nullptr, tex.image.data, tex.image.pitch * 4);
    SDL_SetTextureScaleMode(tex.sdl, m_linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The renderer keeps the picture; a second copy here would only cost memory.
    tex.image.Release();
    return true;
}

HTEXTURE SdlGraphics::Store(Texture&& tex)
{
    const HTEXTURE handle = m_nextHandle++;
    m_textures.emplace(handle, std::move(tex));
    return handle;
}

SdlGraphics::Texture* SdlGraphics::FindTexture(HTEXTURE tex)
{
    auto it = m_textures.find(tex);
    return it == m_textures.end() ? nullptr : &it->second;
}

const SdlGraphics::Texture* SdlGraphics::FindTexture(HTEXTURE tex) const
{
    auto it = m_textures.find(tex);
    return it == m_textures.end() ? nullptr : &it->second;
}

// A target's texture belongs to its target and is freed with it, so its handle is ignored here.
void SdlGraphics::FreeTexture(HTEXTURE handle)
{
    Texture* tex = FindTexture(handle);
    if (!tex || tex->isTarget)
        return;
    if (tex->sdl)
        SDL_DestroyTexture(tex->sdl);
    // Pixels let go earlier were already taken off the total, so this applies just to a picture
    // still decoded from a stored file.
    if (!tex->file.empty() && tex->image.data)
        m_residentBytes -= Bytes(*tex);
    m_textures.erase(handle);
}

int SdlGraphics::GetTextureWidth(HTEXTURE handle) const
{
    const Texture* tex = FindTexture(handle);
    return tex ? tex->image.width : 0;
}

int SdlGraphics::GetTextureHeight(HTEXTURE handle) const
{
    const Texture* tex = FindTexture(handle);
    return tex ? tex->image.height : 0;
}

// Makes a texture to draw into and two handles, one for the target and one for its texture. Both
// come from m_nextHandle, so the two are never equal.
HTARGET SdlGraphics::CreateTarget(int width, int height)
{
    if (!IsOpen() || width <= 0 || height <= 0)
        return 0;
    Texture tex;
    tex.isTarget = true;
    if (m_software)
        tex.image.Allocate(width, height);
    else
    {
        // Without pixels, this records the size for the getters; the picture itself lives in the
        // SDL texture.
        tex.image.Wrap(nullptr, width, height, width);
        tex.sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!tex.sdl)
            return 0;
        SDL_SetTextureScaleMode(tex.sdl, m_linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    const HTEXTURE texHandle = Store(std::move(tex));
    const HTARGET target = m_nextHandle++;
    m_targets.emplace(target, texHandle);
    return target;
}

// Frees the target together with its texture, so the handle from GetTargetTexture stops working
// too.
void SdlGraphics::FreeTarget(HTARGET target)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end())
        return;
    if (Texture* tex = FindTexture(it->second))
    {
        if (tex->sdl)
            SDL_DestroyTexture(tex->sdl);
        // The scene may still be open on this target. With the surface gone, further draws are
        // dropped and EndScene skips the replay.
        if (m_sceneSurface == &tex->image)
            m_sceneSurface = nullptr;
        m_textures.erase(it->second);
    }
    m_targets.erase(it);
}

HTEXTURE SdlGraphics::GetTargetTexture(HTARGET target) const
{
    auto it = m_targets.find(target);
    return it == m_targets.end() ? 0 : it->second;
}

// Returns the last captured frame as opaque ARGB, converting it at the first request. The
// reference is to m_frame, which a later conversion overwrites, so copy what must last.
const std::vector<DWORD>& SdlGraphics::GetFrame(int* width, int* height) const
{
    if (width)
        *width = m_frameWidth;
    if (height)
        *height = m_frameHeight;
    // Drawing waits for the end of a frame, so until then the screen holds the last one.
    if (!m_frameConverted && m_frameFromScreen && m_screen.data)
        ConvertScreenFrame();
    // Frames read back from the renderer come this way. Once converted, further calls return
    // m_frame as it is.
    if (!m_frameConverted && !m_frameFromScreen)
    {
        m_frame.resize(m_rawFrame.size());
        // This format has the colours in the right bytes and an unused top byte, so setting the
        // alpha is enough. Other formats go through SDL's conversion.
        if (m_frameFormat == SDL_PIXELFORMAT_RGB888)
            for (size_t i = 0; i < m_rawFrame.size(); ++i)
                m_frame[i] = m_rawFrame[i] | 0xFF000000u;
        else if (!m_rawFrame.empty())
            SDL_ConvertPixels(m_frameWidth, m_frameHeight, m_frameFormat, m_rawFrame.data(), m_frameWidth * 4,
                              SDL_PIXELFORMAT_ARGB8888, m_frame.data(), m_frameWidth * 4);
        m_frameConverted = true;
    }
    return m_frame;
}

#include "platform/SdlGraphics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
SDL_Color ToSdlColor(DWORD col)
{
    return SDL_Color{Uint8(GETR(col)), Uint8(GETG(col)), Uint8(GETB(col)), Uint8(GETA(col))};
}

// SDL has no colour-add combine; a colour-add quad shows the texture's own colour
// (an untextured one its vertex colour).
SDL_Color VertexColor(DWORD col, int blend, bool textured)
{
    return (textured && (blend & BLEND_COLORADD)) ? SDL_Color{255, 255, 255, Uint8(GETA(col))} : ToSdlColor(col);
}

// Untextured quads spread the white texel over the whole quad.
const SDL_FPoint WHITE_CORNERS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

SDL_BlendMode ToSdlBlend(int blend)
{
    return (blend & BLEND_ALPHABLEND) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
}
} // namespace

void SdlGraphics::Transform::Apply(float* x, float* y) const
{
    if (identity)
        return;
    const float px = *x - cx, py = *y - cy;
    *x = m11 * px + m12 * py + cx + tx;
    *y = m21 * px + m22 * py + cy + ty;
}

SdlGraphics::SdlGraphics() = default;

SdlGraphics::~SdlGraphics()
{
    Close();
}

bool SdlGraphics::Open(SDL_Window* window)
{
    m_windowFormat = SDL_GetWindowPixelFormat(window);
    m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!m_renderer)
        m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer)
    {
        std::snprintf(m_error, sizeof(m_error), "Can't create renderer: %s", SDL_GetError());
        return false;
    }
    m_white = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const uint32_t white = 0xFFFFFFFF;
    if (!m_white || SDL_UpdateTexture(m_white, nullptr, &white, 4) != 0)
    {
        std::snprintf(m_error, sizeof(m_error), "Can't create texture: %s", SDL_GetError());
        Close();
        return false;
    }
    for (auto& [handle, tex] : m_textures)
        Upload(tex);
    return true;
}

void SdlGraphics::Close()
{
    for (auto& [handle, tex] : m_textures)
        if (tex.sdl)
            SDL_DestroyTexture(tex.sdl);
    m_textures.clear();
    m_targets.clear();
    if (m_white)
        SDL_DestroyTexture(m_white);
    m_white = nullptr;
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
    m_inScene = false;
    m_sceneTarget = 0;
    m_transform = Transform();
}

void SdlGraphics::SetLogicalSize(int width, int height)
{
    if (m_renderer)
        SDL_RenderSetLogicalSize(m_renderer, width, height);
}

void SdlGraphics::SetTextureFilter(bool linear)
{
    m_linearFilter = linear;
    for (auto& [handle, tex] : m_textures)
        if (tex.sdl)
            SDL_SetTextureScaleMode(tex.sdl, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

bool SdlGraphics::BeginScene(HTARGET target)
{
    if (!m_renderer || m_inScene)
        return false;
    SDL_Texture* sdlTarget = nullptr;
    if (target)
    {
        const Texture* tex = FindTexture(GetTargetTexture(target));
        if (!tex || !tex->sdl)
            return false;
        sdlTarget = tex->sdl;
    }
    if (SDL_SetRenderTarget(m_renderer, sdlTarget) != 0)
        return false;
    m_inScene = true;
    m_sceneTarget = target;
    m_transform = Transform();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return true;
}

void SdlGraphics::EndScene()
{
    if (!m_inScene)
        return;
    m_inScene = false;
    if (m_sceneTarget)
    {
        SDL_SetRenderTarget(m_renderer, nullptr);
        m_sceneTarget = 0;
        return;
    }
    if (m_capture)
        Capture();
    SDL_RenderPresent(m_renderer);
}

void SdlGraphics::Capture()
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return;
    // Read in the window's own format, which is a plain copy; converting waits until a test asks.
    m_frameFormat = m_windowFormat;
    if (SDL_BYTESPERPIXEL(m_frameFormat) != 4)
        m_frameFormat = SDL_PIXELFORMAT_ARGB8888;
    m_rawFrame.resize(size_t(w) * size_t(h));
    if (SDL_RenderReadPixels(m_renderer, nullptr, m_frameFormat, m_rawFrame.data(), w * 4) != 0)
        return;
    m_frameWidth = w;
    m_frameHeight = h;
    m_frameConverted = false;
}

void SdlGraphics::Clear(DWORD color)
{
    if (!m_renderer)
        return;
    SDL_SetRenderDrawColor(m_renderer, GETR(color), GETG(color), GETB(color), GETA(color));
    SDL_RenderClear(m_renderer);
}

void SdlGraphics::RenderLine(float x1, float y1, float x2, float y2, DWORD color)
{
    if (!m_renderer || !m_drawing)
        return;
    m_transform.Apply(&x1, &y1);
    m_transform.Apply(&x2, &y2);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, GETR(color), GETG(color), GETB(color), GETA(color));
    SDL_RenderDrawLineF(m_renderer, x1, y1, x2, y2);
}

void SdlGraphics::RenderQuad(const hgeQuad& quad)
{
    if (!m_renderer || !m_drawing)
        return;
    // Untextured quads draw with a white texel, so every blend mode takes the same road.
    SDL_Texture* sdlTex = m_white;
    int texWidth = 1, texHeight = 1;
    if (quad.tex)
    {
        Texture* tex = FindTexture(quad.tex);
        if (!tex || !tex->sdl)
            return;
        sdlTex = tex->sdl;
        texWidth = tex->width;
        texHeight = tex->height;
    }
    SDL_SetTextureBlendMode(sdlTex, ToSdlBlend(quad.blend));
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
    {
        float x = quad.v[i].x, y = quad.v[i].y;
        m_transform.Apply(&x, &y);
        v[i].position = SDL_FPoint{x, y};
        v[i].color = VertexColor(quad.v[i].col, quad.blend, quad.tex != 0);
        v[i].tex_coord = quad.tex ? SDL_FPoint{quad.v[i].tx, quad.v[i].ty} : WHITE_CORNERS[i];
    }
    if (CopyRectangle(sdlTex, texWidth, texHeight, ToSdlBlend(quad.blend), v))
        return;
    static const int INDICES[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, sdlTex, v, 4, INDICES, 6);
}

bool SdlGraphics::CopyRectangle(SDL_Texture* tex, int texWidth, int texHeight, SDL_BlendMode blend, const SDL_Vertex* v)
{
    // A one-coloured rectangle, turned or not, showing an upright texel rectangle is a
    // plain copy: the software renderer blends copies in every mode, but its triangles
    // only alpha-blend.
    const auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    if (!same(v[0].color, v[1].color) || !same(v[0].color, v[2].color) || !same(v[0].color, v[3].color))
        return false;
    const bool uprightTexels = v[0].tex_coord.y == v[1].tex_coord.y && v[2].tex_coord.y == v[3].tex_coord.y &&
                               v[0].tex_coord.x == v[3].tex_coord.x && v[1].tex_coord.x == v[2].tex_coord.x;
    const float e1x = v[1].position.x - v[0].position.x, e1y = v[1].position.y - v[0].position.y;
    const float e3x = v[3].position.x - v[0].position.x, e3y = v[3].position.y - v[0].position.y;
    const float w = std::hypot(e1x, e1y), h = std::hypot(e3x, e3y);
    const float tolerance = 1e-3f * (w + h + 1.0f);
    const bool rectangle = std::fabs(e1x * e3x + e1y * e3y) <= tolerance * (w + h) &&
                           std::fabs(v[1].position.x + e3x - v[2].position.x) <= tolerance &&
                           std::fabs(v[1].position.y + e3y - v[2].position.y) <= tolerance;
    if (!uprightTexels || !rectangle)
        return false;
    const float u1 = v[0].tex_coord.x * float(texWidth), u2 = v[1].tex_coord.x * float(texWidth);
    const float t1 = v[0].tex_coord.y * float(texHeight), t2 = v[3].tex_coord.y * float(texHeight);
    const SDL_Rect src{int(std::lround(std::min(u1, u2))), int(std::lround(std::min(t1, t2))),
                       int(std::lround(std::fabs(u2 - u1))), int(std::lround(std::fabs(t2 - t1)))};
    if (src.w == 0 || src.h == 0 || w == 0 || h == 0)
        return true;
    // Turned so that the first edge runs along its direction; a mirrored rectangle
    // (second edge on the other side) is a vertical flip of the turned one.
    const double angle = std::atan2(double(e1y), double(e1x)) * 180.0 / M_PI;
    const bool mirrored = e1x * e3y - e1y * e3x < 0.0f;
    const float cx = (v[0].position.x + v[2].position.x) * 0.5f, cy = (v[0].position.y + v[2].position.y) * 0.5f;
    const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    int flip = SDL_FLIP_NONE;
    if (u2 < u1)
        flip |= SDL_FLIP_HORIZONTAL;
    if ((t2 < t1) != mirrored)
        flip |= SDL_FLIP_VERTICAL;
    SDL_SetTextureColorMod(tex, v[0].color.r, v[0].color.g, v[0].color.b);
    SDL_SetTextureAlphaMod(tex, v[0].color.a);
    // Upright plain colour is a fill, and an unturned picture a plain copy: both far
    // faster in the software renderer than a stretched or turned copy.
    if (angle == 0.0 && tex == m_white)
    {
        SDL_SetRenderDrawColor(m_renderer, v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a);
        SDL_SetRenderDrawBlendMode(m_renderer, blend);
        SDL_RenderFillRectF(m_renderer, &dst);
        return true;
    }
    if (angle == 0.0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(m_renderer, tex, &src, &dst);
    else
        SDL_RenderCopyExF(m_renderer, tex, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

void SdlGraphics::SetClipping(int x, int y, int w, int h)
{
    if (!m_renderer)
        return;
    if (x == 0 && y == 0 && w == 0 && h == 0)
    {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const SDL_Rect rect{x, y, w, h};
    SDL_RenderSetClipRect(m_renderer, &rect);
}

void SdlGraphics::SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale)
{
    Transform t;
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
    m_transform = t;
}

HTEXTURE SdlGraphics::CreateTexture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    ImageCodec::Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * size_t(height), 0);
    return AddTexture(std::move(image));
}

HTEXTURE SdlGraphics::AddTexture(ImageCodec::Image&& image)
{
    Texture tex;
    tex.width = image.width;
    tex.height = image.height;
    tex.pending = std::move(image.pixels);
    if (m_renderer && !Upload(tex))
        return 0;
    return Store(std::move(tex));
}

bool SdlGraphics::Upload(Texture& tex)
{
    if (tex.sdl || tex.isTarget)
        return true;
    tex.sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tex.width, tex.height);
    if (!tex.sdl)
        return false;
    SDL_UpdateTexture(tex.sdl, nullptr, tex.pending.data(), tex.width * 4);
    SDL_SetTextureScaleMode(tex.sdl, m_linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    tex.pending.clear();
    tex.pending.shrink_to_fit();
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

void SdlGraphics::FreeTexture(HTEXTURE handle)
{
    Texture* tex = FindTexture(handle);
    if (!tex || tex->isTarget)
        return;
    if (tex->sdl)
        SDL_DestroyTexture(tex->sdl);
    m_textures.erase(handle);
}

int SdlGraphics::GetTextureWidth(HTEXTURE handle) const
{
    const Texture* tex = FindTexture(handle);
    return tex ? tex->width : 0;
}

int SdlGraphics::GetTextureHeight(HTEXTURE handle) const
{
    const Texture* tex = FindTexture(handle);
    return tex ? tex->height : 0;
}

HTARGET SdlGraphics::CreateTarget(int width, int height)
{
    if (!m_renderer || width <= 0 || height <= 0)
        return 0;
    Texture tex;
    tex.width = width;
    tex.height = height;
    tex.isTarget = true;
    tex.sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!tex.sdl)
        return 0;
    SDL_SetTextureScaleMode(tex.sdl, m_linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const HTEXTURE texHandle = Store(std::move(tex));
    const HTARGET target = m_nextHandle++;
    m_targets.emplace(target, texHandle);
    return target;
}

void SdlGraphics::FreeTarget(HTARGET target)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end())
        return;
    if (Texture* tex = FindTexture(it->second))
    {
        SDL_DestroyTexture(tex->sdl);
        m_textures.erase(it->second);
    }
    m_targets.erase(it);
}

HTEXTURE SdlGraphics::GetTargetTexture(HTARGET target) const
{
    auto it = m_targets.find(target);
    return it == m_targets.end() ? 0 : it->second;
}

const std::vector<DWORD>& SdlGraphics::GetFrame(int* width, int* height) const
{
    if (width)
        *width = m_frameWidth;
    if (height)
        *height = m_frameHeight;
    if (!m_frameConverted)
    {
        m_frame.resize(m_rawFrame.size());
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

// Drawing for the engine: textures, render targets, quads and lines with the
// engine's transform and clipping, and a copy of the last presented frame for
// tests. A graphics card draws through an SDL renderer; without one (or when
// the card's driver is itself a software rasteriser) the engine draws the
// pixels itself and hands the frame to the window.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ImageCodec.h"
#include "platform/ScreenView.h"
#include "platform/SdlGraphicsFrame.h"
#include "platform/SdlGraphicsRaster.h"
#include "platform/hge.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

class SdlGraphics
{
public:
    SdlGraphics();
    ~SdlGraphics();

    // Chooses how to draw for the window and uploads textures made before it; false on failure.
    bool Open(SDL_Window* window);
    // Frees every texture and target and the renderer.
    void Close();
    bool IsOpen() const { return m_renderer != nullptr || m_software; }
    // The text of the last failure of Open.
    const char* GetError() const { return m_error; }
    // What draws: the SDL renderer's name, or "software" when the engine does.
    const std::string& GetRendererName() const { return m_rendererName; }

    // The screen is this many pixels, drawn scaled and centred in the window (ScreenView); 0 draws 1:1.
    void SetLogicalSize(int width, int height);
    // Drawing in software, a screen larger than this (the windowed screen) is drawn at this
    // size, centred, and enlarged to the screen, changed parts only; the bars stay black.
    // A screen that is not the window lands in it so too, unless it has to shrink.
    void SetSoftwareScreenLimit(int width, int height);
    void SetTextureFilter(bool linear);
    // Keeps a copy of every presented frame (for tests and screenshots).
    void SetCapture(bool capture) { m_capture = capture; }
    // The window lost what it showed (uncovered, resized): the next frame is drawn whole.
    void InvalidateScreen() { m_screenValid = false; }
    // Hands the last frame to the window again, drawing nothing; false when it is not kept
    // (the window's pixels went with a new size), and the next frame is then drawn whole.
    bool PresentAgain();
    // Off: quads and lines are dropped (scenes, clears and presents still run).
    void SetDrawing(bool drawing) { m_drawing = drawing; }
    // The engine's time of the frame being drawn, in seconds: slow turns move on by it.
    void SetFrameTime(double seconds) { m_frameTime = seconds; }
    // Frames that changed pixels of the screen, so far.
    uint64_t GetFramesShown() const { return m_framesShown; }
    // The decoded pictures kept in software beyond those drawn lately; 0 restores the default.
    void SetPictureBudget(size_t bytes);
    // A kept picture is ready to draw from now on: decoded (and looked over) at once, and
    // never let go for the budget. Let go of, it is the first to give its pixels back.
    void KeepTexture(HTEXTURE tex, bool keep);
    // The seconds spent making kept pictures ready since the last call.
    double TakePreparingSeconds();
    // Pictures decoded because a quad drew them while their pixels were gone, so far.
    uint64_t GetDecodesWhileDrawing() const { return m_decodesWhileDrawing; }
    // Whether the picture's pixels are there to draw from (tests).
    bool IsDecoded(HTEXTURE tex) const;

    bool BeginScene(HTARGET target);
    void EndScene();
    void Clear(DWORD color);
    void RenderLine(float x1, float y1, float x2, float y2, DWORD color);
    void RenderQuad(const hgeQuad& quad);
    void SetClipping(int x, int y, int w, int h);
    void SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale);

    // A blank (transparent) texture.
    HTEXTURE CreateTexture(int width, int height);
    // Takes over decoded pixels; 0 when the renderer refuses the texture. Drawing in
    // software, the picture's file lets its pixels go while it is not drawn and others
    // need the room (SetPictureBudget), to decode them again when it is.
    HTEXTURE AddTexture(ImageCodec::Image&& image, const void* file = nullptr, size_t fileSize = 0);
    // The widest and highest texture there may be: the renderer's limit, and never above
    // MAX_TEXTURE_SIDE, so that no picture file can ask for the memory of a huge one.
    int GetMaxTextureSide() const { return m_maxTextureSide; }
    static constexpr int MAX_TEXTURE_SIDE = ImageCodec::MAX_SIDE;
    void FreeTexture(HTEXTURE tex);
    int GetTextureWidth(HTEXTURE tex) const;
    int GetTextureHeight(HTEXTURE tex) const;

    HTARGET CreateTarget(int width, int height);
    void FreeTarget(HTARGET target);
    HTEXTURE GetTargetTexture(HTARGET target) const;

    // The last captured frame, 0xAARRGGBB row by row.
    const std::vector<DWORD>& GetFrame(int* width, int* height) const;

private:
    struct Texture
    {
        // The pixels: drawn from on the software path, waiting for the renderer on the other.
        Raster::Surface image;
        SDL_Texture* sdl = nullptr;
        bool isTarget = false;     // freed with its target only
        std::vector<uint8_t> file; // the picture's file, to decode it again
        uint64_t lastDrawn = 0;    // the software frame that last drew it
        bool kept = false;         // the budget leaves its pixels alone
    };
    struct Transform
    {
        bool identity = true;
        float cx = 0, cy = 0, tx = 0, ty = 0;
        float m11 = 1, m12 = 0, m21 = 0, m22 = 1;
        void Apply(float* x, float* y) const;
    };

    // Choosing and opening the way of drawing.
    SDL_Renderer* CreateRenderer(SDL_Window* window);
    static bool IsSoftwareRasteriser(SDL_Renderer* renderer);
    bool OpenRenderer();
    bool OpenSoftware();

    // Drawing through the SDL renderer.
    bool BeginRendererScene(HTARGET target);
    void RenderQuadWithRenderer(const hgeQuad& quad);
    // The screen's place and scale in the window, for a scene drawn on it.
    void ApplyScreenView();
    bool Upload(Texture& tex);
    // The texture the screen's scene is drawn into, the size of the window's pixels.
    SDL_Texture* KeptFrame();
    // The kept frame onto the window, and the window shown.
    void PresentKeptFrame();
    void Capture();

    // Drawing in software.
    bool BeginSoftwareScene(HTARGET target);
    void PrepareScreen();
    void RenderQuadInSoftware(const hgeQuad& quad);
    // The commands of the scene being drawn: the screen's are kept to build the next frame on.
    Raster::Frame& Recording() { return m_sceneTarget ? m_targetFrame : m_screenFrame; }
    // Draws what changed since the last frame and hands just that to the window.
    void PresentSoftware();
    // The kept frame, read from the screen's pixels.
    void ConvertScreenFrame() const;
    void CopyFrameToWindow(const Raster::Surface& frame);
    // Where the screen's pixels land in the window, for a screen drawn smaller than it.
    ScreenView WindowView() const;
    // The damage enlarged into the window's own pixels; false when they cannot take it.
    bool EnlargeToWindow(const std::vector<Raster::Rect>& damage);
    // The window pixels a change of the screen's pixels in r reaches, enlarged by the view.
    static Raster::Rect WindowArea(const Raster::Rect& r, const ScreenView& view);
    // What the scene draws in screen pixels, onto the smaller screen drawn in its place.
    Transform ToDrawnScreen(Transform t) const;
    Raster::Rect ClipToDrawnScreen(int x, int y, int w, int h) const;

    // The software path's decoded pictures within the budget.
    static size_t Bytes(const Texture& tex);
    bool MakeResident(Texture& tex);
    void KeepWithinBudget();

    static bool IsInvisible(const hgeQuad& quad);
    Texture* FindTexture(HTEXTURE tex);
    const Texture* FindTexture(HTEXTURE tex) const;
    HTEXTURE Store(Texture&& tex);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_software = false;
    std::string m_rendererName;
    int m_maxTextureSide = MAX_TEXTURE_SIDE;
    SDL_Texture* m_white = nullptr; // the texel of untextured quads on the renderer
    // The renderer's last frame: what a window shows is lost when it is uncovered, and
    // without focus no frame comes to draw it again.
    SDL_Texture* m_kept = nullptr;
    SDL_Point m_keptSize{0, 0};
    char m_error[256] = "";
    std::unordered_map<HTEXTURE, Texture> m_textures;
    std::unordered_map<HTARGET, HTEXTURE> m_targets;
    uintptr_t m_nextHandle = 1;
    bool m_linearFilter = true;
    bool m_inScene = false;
    HTARGET m_sceneTarget = 0;
    Transform m_transform;
    bool m_capture = false;
    bool m_drawing = true;

    // The software path: the screen's pixels (the window's own where they fit),
    // the surface a scene draws into and its clip.
    Raster::Surface m_screen;
    bool m_screenIsWindow = false;
    int m_logicalWidth = 0;
    int m_logicalHeight = 0;
    int m_limitWidth = 0;
    int m_limitHeight = 0;
    ScreenView m_drawnScreen; // the smaller screen drawn in the full screen's place; identity: none
    ScreenView m_shownView;   // how the window's pixels were last enlarged (none: not enlarged)
    bool m_headless = false;  // the window shows nothing, so presenting copies nothing
    Raster::Surface* m_sceneSurface = nullptr;
    Raster::Rect m_clip;
    Raster::Frame m_screenFrame; // the screen's
    Raster::Frame m_targetFrame; // a render target's, drawn whole
    bool m_screenValid = false;  // the screen still holds the last frame's pixels
    size_t m_pictureBudget = 0;  // 0: the default
    size_t m_residentBytes = 0;  // decoded pictures that could be let go
    uint64_t m_softwareFrame = 1;
    uint64_t m_decodesWhileDrawing = 0;
    double m_frameTime = 0;
    uint64_t m_framesShown = 0;
    double m_preparingSeconds = 0;

    uint32_t m_windowFormat = 0;
    std::vector<uint32_t> m_rawFrame; // the last frame in m_frameFormat
    uint32_t m_frameFormat = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    mutable std::vector<DWORD> m_frame; // the same as 0xAARRGGBB, made when first asked for
    mutable bool m_frameConverted = true;
    bool m_frameFromScreen = false; // the software path's frame is the screen itself
    ScreenView m_capturedView;      // how that screen was enlarged into the window, if it was
};

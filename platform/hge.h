// The engine interface the game is written against: window, drawing, sound,
// input and timing. Game code includes this header (and the class headers
// beside it), never SDL; the implementation lives in this folder.
#pragma once

#include <cstdint>

typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;

// Handles are opaque; 0 is "none". Channel handles carry a generation so a
// stale handle never reaches a newer sound.
typedef uintptr_t HTEXTURE;
typedef uintptr_t HTARGET;
typedef uintptr_t HEFFECT;
typedef uintptr_t HSTREAM;
typedef uintptr_t HCHANNEL;

#define HGE_VERSION 0x180

// Colours are 0xAARRGGBB.
#define ARGB(a, r, g, b) ((DWORD(a) << 24) + (DWORD(r) << 16) + (DWORD(g) << 8) + DWORD(b))
#define GETA(col) ((col) >> 24)
#define GETR(col) (((col) >> 16) & 0xFF)
#define GETG(col) (((col) >> 8) & 0xFF)
#define GETB(col) ((col)&0xFF)
#define SETA(col, a) (((col)&0x00FFFFFF) + (DWORD(a) << 24))
#define SETR(col, r) (((col)&0xFF00FFFF) + (DWORD(r) << 16))
#define SETG(col, g) (((col)&0xFFFF00FF) + (DWORD(g) << 8))
#define SETB(col, b) (((col)&0xFFFFFF00) + DWORD(b))

// Blend flags: colour combine, alpha combine, depth write. Alpha blend is
// src * a + dst * (1 - a), alpha add src * a + dst. Colour add draws the
// texture's own colour (the vertex colour's alpha still applies). There is no
// depth buffer: quads are drawn in call order.
#define BLEND_COLORADD 1
#define BLEND_COLORMUL 0
#define BLEND_ALPHABLEND 2
#define BLEND_ALPHAADD 0
#define BLEND_ZWRITE 4
#define BLEND_NOZWRITE 0
#define BLEND_DEFAULT (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE)
#define BLEND_DEFAULT_Z (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE)

enum hgeBoolState
{
    HGE_WINDOWED = 1,
    HGE_ZBUFFER = 2,
    HGE_TEXTUREFILTER = 3,
    HGE_USESOUND = 4,
    HGE_DONTSUSPEND = 5,
    HGE_HIDEMOUSE = 6,
    HGE_SHOWSPLASH = 7,
};

enum hgeFuncState
{
    HGE_FRAMEFUNC = 8,
    HGE_RENDERFUNC = 9,
    HGE_FOCUSLOSTFUNC = 10,
    HGE_FOCUSGAINFUNC = 11,
    HGE_GFXRESTOREFUNC = 12,
    HGE_EXITFUNC = 13,
};

enum hgeIntState
{
    HGE_SCREENWIDTH = 17,
    HGE_SCREENHEIGHT = 18,
    HGE_SCREENBPP = 19, // always 32
    HGE_SAMPLERATE = 20,
    HGE_FXVOLUME = 21,
    HGE_MUSVOLUME = 22,
    HGE_STREAMVOLUME = 23,
    HGE_FPS = 24,
    // Size of the full-screen mode, apart from the window size; set only
    // before System_Initiate (the screen size sets it too, at any time).
    // Full screen covers the desktop and shows this size scaled onto it.
    HGE_FSWIDTH = 1025,
    HGE_FSHEIGHT = 1026,
};

enum hgeStringState
{
    HGE_ICON = 26,
    HGE_TITLE = 27,
    HGE_INIFILE = 28,
    HGE_LOGFILE = 29,
};

typedef bool (*hgeCallback)();
// Load hooks: the game routes the engine's own file reads through these.
typedef HTEXTURE (*hgeTextureLoadFunc)(const char* filename, bool mipmap);
typedef void (*hgeTextLoadFunc)(const char* filename, char** text);
// Where the engine's own log lines go, one line a call without its line break.
typedef void (*hgeLogFunc)(const char* line);

// Key codes (the mouse buttons share the table).
enum
{
    HGEK_LBUTTON = 0x01,
    HGEK_RBUTTON = 0x02,
    HGEK_MBUTTON = 0x04,
    HGEK_BACKSPACE = 0x08,
    HGEK_TAB = 0x09,
    HGEK_ENTER = 0x0D,
    HGEK_SHIFT = 0x10,
    HGEK_CTRL = 0x11,
    HGEK_ALT = 0x12,
    HGEK_PAUSE = 0x13,
    HGEK_CAPSLOCK = 0x14,
    HGEK_ESCAPE = 0x1B,
    HGEK_SPACE = 0x20,
    HGEK_PGUP = 0x21,
    HGEK_PGDN = 0x22,
    HGEK_END = 0x23,
    HGEK_HOME = 0x24,
    HGEK_LEFT = 0x25,
    HGEK_UP = 0x26,
    HGEK_RIGHT = 0x27,
    HGEK_DOWN = 0x28,
    HGEK_INSERT = 0x2D,
    HGEK_DELETE = 0x2E,
    HGEK_0 = 0x30, // '0'..'9' follow in order
    HGEK_A = 0x41, // 'A'..'Z' follow in order
    HGEK_NUMPAD0 = 0x60,
    HGEK_F1 = 0x70, // F1..F12 follow in order
};

struct hgeVertex
{
    float x, y;   // screen position
    float z;      // kept for the interface; drawing is in call order
    DWORD col;    // multiplied with the texture
    float tx, ty; // texture coordinates 0..1
};

struct hgeQuad
{
    hgeVertex v[4]; // clockwise from the top left
    HTEXTURE tex;   // 0 draws untextured
    int blend;
};

struct hgeInputEvent;

class HGE
{
public:
    virtual void Release() = 0;

    // System
    virtual bool System_Initiate() = 0;
    virtual void System_Shutdown() = 0;
    // Calls the frame function each pass until it returns true, the window
    // closes or SIGINT/SIGTERM arrives; no frame calls while the window has no focus.
    virtual bool System_Start() = 0;
    virtual const char* System_GetErrorMessage() = 0;
    // Hands a line to the log function; without one, writes it to standard error while
    // HGE_LOGFILE is set.
    virtual void System_Log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    // The function that takes the engine's log lines; null gives the default above.
    virtual void System_SetLogFunc(hgeLogFunc func) = 0;
    // Opens a URL or file with the desktop's handler.
    virtual bool System_Launch(const char* url) = 0;
    virtual void System_SetState(hgeBoolState state, bool value) = 0;
    virtual void System_SetState(hgeFuncState state, hgeCallback value) = 0;
    virtual void System_SetState(hgeIntState state, int value) = 0;
    virtual void System_SetState(hgeStringState state, const char* value) = 0;
    virtual bool System_GetState(hgeBoolState state) = 0;
    virtual hgeCallback System_GetState(hgeFuncState state) = 0;
    virtual int System_GetState(hgeIntState state) = 0;
    virtual const char* System_GetState(hgeStringState state) = 0;
    // True from a successful System_Initiate until System_Shutdown starts.
    virtual bool System_IsInitiated() = 0;

    // Plain file reads relative to the working folder at engine creation.
    // The buffer is the engine's; give it back with Resource_Free.
    virtual void* Resource_Load(const char* filename, DWORD* size = 0) = 0;
    virtual void Resource_Free(void* res) = 0;
    virtual void Resource_SetTextLoadFunc(hgeTextLoadFunc func) = 0;
    // The text (array new, zero-terminated) or null; the caller deletes it.
    virtual void Resource_LoadText(const char* filename, char** text) = 0;

    // Timing: seconds since the last frame (at least 1 ms; over 0.2 s counts as 0.01 s).
    virtual float Timer_GetTime() = 0;
    virtual float Timer_GetDelta() = 0;
    virtual int Timer_GetFPS() = 0;

    // Sound effects (decoded whole) and streams (decoded as they play).
    // Loads throw on failure; with the sound silent they give 1 without reading.
    virtual HEFFECT Effect_Load(const char* filename, DWORD size = 0) = 0;
    virtual void Effect_Free(HEFFECT eff) = 0;
    virtual HCHANNEL Effect_Play(HEFFECT eff) = 0;
    // volume 0..100, pan -100..100, pitch is a rate factor.
    virtual HCHANNEL Effect_PlayEx(HEFFECT eff, int volume = 100, int pan = 0, float pitch = 1.0f,
                                   bool loop = false) = 0;
    // The stream keeps the memory block (size != 0) or reads the file as it plays.
    virtual HSTREAM Stream_Load(const char* filename, DWORD size = 0) = 0;
    virtual void Stream_Free(HSTREAM stream) = 0;
    virtual HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume = 100) = 0;

    virtual void Channel_SetPanning(HCHANNEL chn, int pan) = 0;
    virtual void Channel_SetVolume(HCHANNEL chn, int volume) = 0;
    virtual void Channel_SetPitch(HCHANNEL chn, float pitch) = 0;
    virtual void Channel_Pause(HCHANNEL chn) = 0;
    virtual void Channel_Resume(HCHANNEL chn) = 0;
    virtual void Channel_Stop(HCHANNEL chn) = 0;
    virtual void Channel_PauseAll() = 0;
    virtual void Channel_ResumeAll() = 0;
    virtual void Channel_StopAll() = 0;
    virtual bool Channel_IsPlaying(HCHANNEL chn) = 0;
    virtual float Channel_GetLength(HCHANNEL chn) = 0;
    virtual float Channel_GetPos(HCHANNEL chn) = 0;
    virtual void Channel_SetPos(HCHANNEL chn, float seconds) = 0;

    // Input, sampled once per frame. Positions are window pixels.
    virtual void Input_GetMousePos(float* x, float* y) = 0;
    // Moves the game's pointer; the next position is this point plus new motion only.
    virtual void Input_SetMousePos(float x, float y) = 0;
    // Notches turned this frame, away from the player positive.
    virtual int Input_GetMouseWheel() = 0;
    virtual bool Input_IsMouseOver() = 0;
    // Pressed (released) this frame; auto-repeat is no new press.
    virtual bool Input_KeyDown(int key) = 0;
    virtual bool Input_KeyUp(int key) = 0;
    // True while the key or mouse button is held.
    virtual bool Input_GetKeyState(int key) = 0;
    virtual const char* Input_GetKeyName(int key) = 0;
    // The first key pressed this frame (0 for none; the left and right mouse
    // buttons count as keys 1 and 2) and its character (13 for Enter, 27 for Escape).
    virtual int Input_GetKey() = 0;
    virtual int Input_GetChar() = 0;

    // Drawing. Scenes may begin and end more than once per frame, never nested;
    // a scene starts with no transform and no clipping.
    virtual bool Gfx_BeginScene(HTARGET target = 0) = 0;
    // Presents the frame (or, for a target, keeps its picture).
    virtual void Gfx_EndScene() = 0;
    virtual void Gfx_Clear(DWORD color) = 0;
    virtual void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color = 0xFFFFFFFF, float z = 0.5f) = 0;
    virtual void Gfx_RenderQuad(const hgeQuad* quad) = 0;
    // Clipping in screen pixels, outside the transform; all zeros turn it off.
    virtual void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) = 0;
    // Later drawing maps p to rotate(scale(p - (x, y))) + (x + dx, y + dy); all zeros reset.
    virtual void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0, float hscale = 0,
                                  float vscale = 0) = 0;

    // A started engine only (0 before System_Initiate); freed with System_Shutdown at the latest.
    virtual HTARGET Target_Create(int width, int height, bool zbuffer) = 0;
    virtual void Target_Free(HTARGET target) = 0;
    virtual HTEXTURE Target_GetTexture(HTARGET target) = 0;

    // Textures may be made before System_Initiate; System_Shutdown frees them all.
    // Handles are never given out twice. A blank texture is transparent.
    virtual HTEXTURE Texture_Create(int width, int height) = 0;
    // Decodes a picture file (size 0) or memory block; throws on failure.
    virtual HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool mipmap = false) = 0;
    virtual void Texture_Free(HTEXTURE tex) = 0;
    virtual int Texture_GetWidth(HTEXTURE tex, bool original = false) = 0;
    virtual int Texture_GetHeight(HTEXTURE tex, bool original = false) = 0;
    virtual void Texture_SetLoadFunc(hgeTextureLoadFunc func) = 0;
    // The registered texture load function, or Texture_Load by path without one.
    virtual HTEXTURE Texture_LoadEx(const char* filename, bool mipmap = false) = 0;
    // A kept texture is ready to draw at once, whatever else the engine keeps; drawing in
    // software may otherwise let the pixels of pictures not drawn lately go and decode them
    // again when they are, inside that frame. Keeping a texture may decode it now.
    virtual void Texture_Keep(HTEXTURE tex, bool keep) = 0;

protected:
    virtual ~HGE() = default;
};

// The one engine object, reference counted.
HGE* hgeCreate(int version);

// Test helper: frames of the loaded game at its fixed step, and the mouse and the
// keys a player uses, injected in design coordinates through the engine's own
// event path.
#pragma once

#include "framework/Application.h"
#include "framework/ScreenOptions.h"
#include "framework/Vector2.h"
#include "platform/EngineTesting.h"
#include "platform/hge.h"

struct GameInput
{
    // Runs whole frames of the game loop at the fixed step.
    static void Frames(int n) { EngineTesting::RunFrames(n); }
    // Runs frames until the condition holds or the limit is reached; true when it held.
    template <typename Cond> static bool FramesUntil(Cond cond, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (cond())
                return true;
            EngineTesting::RunFrames(1);
        }
        return cond();
    }

    // The mouse in design coordinates.
    static void MouseTo(float x, float y)
    {
        const Vector2& scale = g_app->GetScreenOptions()->GetScale();
        EngineTesting::MouseMoveTo(x * scale.x, y * scale.y);
    }
    static void MouseButton(bool down) { EngineTesting::MouseButton(HGEK_LBUTTON, down); }
    // Press and release on a point, a frame each.
    static void ClickAt(float x, float y)
    {
        MouseTo(x, y);
        Frames(1);
        MouseButton(true);
        Frames(1);
        MouseButton(false);
        Frames(1);
    }
    static void ClickAt(const Vector2& p) { ClickAt(p.x, p.y); }
    // Press and release on a point inside one frame, as a touchpad tap sends them; then
    // the frame that sees the release.
    static void TapAt(float x, float y)
    {
        MouseTo(x, y);
        Frames(1);
        MouseButton(true);
        MouseButton(false);
        Frames(2);
    }
    // A key pressed for a frame, then released.
    static void TapKey(int key)
    {
        EngineTesting::Key(key, true, key);
        Frames(1);
        EngineTesting::Key(key, false);
        Frames(1);
    }
};

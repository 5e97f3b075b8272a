/*
 * Looks up the scene at each call, sparing callers null checks.
 */
#include "gamelogic/FishkaScene.h"

FishkaScene* g_fishkaScene = nullptr;

FishkaScene& GetFishkaScene()
{
    // Built once, on the first call.
    static FishkaScene nothing;
    return g_fishkaScene ? *g_fishkaScene : nothing;
}

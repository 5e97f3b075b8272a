/*
 * Hands each new banner a depth step that cycles from 0 to 999, and prints banner text through the
 * application's FontServer.
 */
#include "gamelogic/ScoreBanner.h"

#include "framework/Application.h"
#include "framework/FontServer.h"

int TakeBannerDepthStep(int& counter)
{
    const int step = counter;
    counter = (counter + 1) % BANNER_DEPTH_STEPS;
    return step;
}

void RenderBannerText(const Obj& banner, int fontId, const char* text, int align)
{
    g_app->GetFontServer()->PrintText(fontId, text, align, banner.GetPos(), banner.GetScale(), banner.GetAlpha());
}

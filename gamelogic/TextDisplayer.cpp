/*
 * Hands a display's text, position, scale and alpha to the font server. RenderDisplayText takes
 * any Obj, and CollectPictures has to name the same font that it draws with.
 */
#include "gamelogic/TextDisplayer.h"

#include "framework/Application.h"
#include "framework/FontServer.h"
#include "gamelogic/GameLogic.h"
#include "platform/hgefont.h"

TextDisplayer::TextDisplayer()
{
    SetZ(DISPLAYER_Z);
}

void TextDisplayer::Render()
{
    RenderDisplayText(*this, m_text.c_str());
}

void RenderDisplayText(const Obj& obj, const char* text)
{
    g_app->GetFontServer()->PrintText(FONT_SCORE, text, HGETEXT_RIGHT, obj.GetPos(), obj.GetScale(), obj.GetAlpha());
}

void TextDisplayer::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    pictures.push_back(g_app->GetFontServer()->GetFont(FONT_SCORE)->GetTexture());
}

#pragma once

// The star stripe of the in-game screen: a bar that fills from the left as pieces
// are blown towards the sublevel's goal, with a shining star while it is full.

#include "framework/Obj.h"
#include "framework/Vector2.h"
#include "platform/hge.h"

#include <string>

class NumBlownFishkasDisplayer : public Obj
{
public:
    // The bar of the texture at the size, its top left corner at the object's position; the
    // star shows at starPos. The texture is loaded here and left to the engine to free.
    NumBlownFishkasDisplayer(HGE* hge, const std::string& texturePath, const Vector2& size, const Vector2& starPos);

    // The count that fills the bar; the stripe draws nothing while it is not above 0.
    void SetMax(int max) { m_max = max; }
    // The count shown, never above the maximum; the star comes when it reaches it and
    // goes when it falls back.
    void SetValue(float value);
    void Increment() { SetValue(m_value + 1.0f); }
    float GetValue() const { return m_value; }
    // The id of the shining star, INVALID_ID while there is none.
    int GetStarId() const { return m_starId; }
    // The quad the stripe draws (after the last Render).
    const hgeQuad& GetQuad() const { return m_quad; }

    // The filled part of the bar, showing the same part of the texture.
    void Render() override;
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override { pictures.push_back(m_texture); }

private:
    void ShowStar();
    void HideStar();

    HGE* m_hge;
    int m_max = 0;
    float m_value = 0.0f;
    Vector2 m_size;
    int m_starId = INVALID_ID;
    Vector2 m_starPos;
    HTEXTURE m_texture;
    hgeQuad m_quad;
};

// The in-game screen's stripe while the screen exists, else null.
extern NumBlownFishkasDisplayer* g_numBlownFishkasDisplayer;

// The level statistics window's gauge: a picture revealed from the bottom up
// to a fraction between 0 and 1, drawn as one textured quad from its top left.
#pragma once

#include <string>

#include "framework/Obj.h"
#include "framework/Vector2.h"
#include "platform/hge.h"

class Ideameter : public Obj
{
public:
    // The gauge picture at the size of its engine texture; the value starts at 0.
    Ideameter(HGE* hge, const std::string& texturePath);
    ~Ideameter() override;

    // The shown fraction, clamped to 0..1.
    void SetValue(float value);
    float GetValue() const { return m_value; }
    const Vector2& GetSize() const { return m_size; }

    // The lower fraction of the picture in the lower fraction of its rectangle;
    // the object's alpha, angle and scale play no part.
    void Render() override;
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override { pictures.push_back(m_texture); }

private:
    HGE* m_hge;
    float m_value = 0.0f;
    Vector2 m_size;
    HTEXTURE m_texture; // freed by the engine at shut-down
    hgeQuad m_quad;
};

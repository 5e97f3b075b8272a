/*
 * Shows one picture as a scene object that owns its sprite id from constructor to destructor. The
 * drawn size is the picture's pixel size times m_spriteScale times the object's own scale, so
 * SetSize only has to work out m_spriteScale.
 */
#include "framework/Obj.h"

#include "framework/Application.h"
#include "framework/SpritesServer.h"

namespace
{
SpritesServer* Sprites()
{
    return g_app->GetSpritesServer();
}

Vector2 SpritePixelSize(int spriteId)
{
    const Pointi size = Sprites()->GetSpriteSize(spriteId);
    return Vector2(float(size.x), float(size.y));
}
} // namespace

StaticSpriteObj::StaticSpriteObj(const std::string& spritePath, const Vector2& centre)
    : m_spriteId(Sprites()->CreateSprite(spritePath)), m_spriteScale(1.0f, 1.0f), m_size(SpritePixelSize(m_spriteId))
{
    SetPos(centre);
}

StaticSpriteObj::StaticSpriteObj(const std::string& spritePath, const Vector2& topLeft, const Vector2& size)
    : m_spriteId(Sprites()->CreateSprite(spritePath)), m_spriteScale(ZERO_VECTOR), m_size(ZERO_VECTOR)
{
    // The position is the centre: a top left of (10, 20) with size (100, 40) gives (60, 40).
    SetPos(topLeft + size * 0.5f);
    SetSize(size);
}

StaticSpriteObj::~StaticSpriteObj()
{
    Sprites()->DeleteSprite(m_spriteId);
}

void StaticSpriteObj::SetSize(const Vector2& size)
{
    const Vector2 pixels = SpritePixelSize(m_spriteId);
    // A 50x20 picture set to 100x40 gets the scale (2, 2). Render multiplies GetScale() on top, so
    // m_size is the size at an object scale of 1.
    m_spriteScale = Vector2(size.x / pixels.x, size.y / pixels.y);
    m_size = size;
}

void StaticSpriteObj::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    pictures.push_back(Sprites()->GetSpriteTexture(m_spriteId));
}

void StaticSpriteObj::Render()
{
    if (!IsAlive())
        return;
    Sprites()->RenderSprite(m_spriteId, GetPos(), GetAngle(), GetScale() * m_spriteScale.x,
                            GetScale() * m_spriteScale.y, GetAlpha());
}

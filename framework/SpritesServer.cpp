/*
 * Holds two tables, textures found by path and sprites found by id, so several sprites can cut
 * different rectangles from one texture. Textures stay loaded until the destructor, while the id
 * of a deleted sprite goes to a free list and comes out again in AllocSpriteId. The drawing calls
 * get their sprite from LiveSprite and, where they change its colour, put the old one back after
 * the draw. KeepPictures works apart from this, comparing the wanted textures with the list it was
 * given last.
 */
#include "framework/SpritesServer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "base/FormattedException.h"
#include "framework/FileServer.h"
#include "framework/Helpers.h"
#include "framework/PictureCheck.h"
#include "platform/hgesprite.h"

SpritesServer::SpritesServer(HGE* hge) : m_textures(), m_sprites(), m_numTextures(0), m_numSprites(0), m_hge(hge)
{
    // The count is 0 and the free list is empty here, so the first id is 0 as EMPTY_SPRITE_ID
    // requires; no other sprite may be allocated before this one.
    const int spriteId = AllocSpriteId();
    ASSERT(spriteId == EMPTY_SPRITE_ID);
    m_sprites[spriteId] = new hgeSprite(0, 0.0f, 0.0f, 1.0f, 1.0f);
}

SpritesServer::~SpritesServer()
{
    for (int i = 0; i < m_numSprites; ++i)
        delete m_sprites[i];
    for (int i = 0; i < m_numTextures; ++i)
        m_hge->Texture_Free(m_textures[i]);
}

// An empty path names no file, and a long one is shortened, so the message says what is wrong.
HTEXTURE SpritesServer::GetTexture(const std::string& path)
{
    const auto found = m_textureIndexByPath.find(path);
    if (found != m_textureIndexByPath.end())
        return m_textures[found->second];
    ASSERT(m_numTextures < MAX_SPRITES);
    const HTEXTURE texture = g_fileServer->LoadTexture(path.c_str(), false);
    if (!texture)
        throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
            .Format("Invalid path for texture: %s", path.empty() ? "(an empty path)" : ShortenedPath(path).c_str());
    m_textures[m_numTextures] = texture;
    m_textureIndexByPath[path] = m_numTextures;
    ++m_numTextures;
    return texture;
}

int SpritesServer::CreateSprite(const std::string& path)
{
    const HTEXTURE texture = GetTexture(path);
    return CreateSprite(path, Pointi(0, 0),
                        Pointi(m_hge->Texture_GetWidth(texture), m_hge->Texture_GetHeight(texture)));
}

int SpritesServer::CreateSprite(const std::string& path, const Pointi& pos, const Pointi& size)
{
    // The texture comes first: GetTexture throws for a bad path, and an id taken before that would
    // be lost.
    const HTEXTURE texture = GetTexture(path);
    const int spriteId = AllocSpriteId();
    m_sprites[spriteId] = new hgeSprite(texture, float(pos.x), float(pos.y), float(size.x), float(size.y));
    return spriteId;
}

void SpritesServer::DeleteSprite(int spriteId)
{
    if (spriteId == -1)
        return;
    CheckId(spriteId, "SpritesServer::DeleteSprite()");
    // Without this test a second delete would put the id in m_freeIds twice, and two later sprites
    // would share one slot.
    if (!m_sprites[spriteId])
        return;
    delete m_sprites[spriteId];
    m_sprites[spriteId] = nullptr;
    m_freeIds.push_back(spriteId);
}

hgeSprite* SpritesServer::GetSprite(int spriteId) const
{
    CheckId(spriteId, "SpritesServer::RenderSprite()");
    return m_sprites[spriteId];
}

Pointi SpritesServer::GetSpriteSize(int spriteId) const
{
    const hgeSprite* sprite = LiveSprite(spriteId, "SpritesServer::GetSpriteSize()");
    return Pointi(RoundToInt(sprite->GetWidth()), RoundToInt(sprite->GetHeight()));
}

void SpritesServer::RenderSprite(int spriteId, const Vector2& centre, float angle, float scaleX, float scaleY,
                                 float alpha)
{
    hgeSprite* sprite = LiveSprite(spriteId, "SpritesServer::RenderSprite()");
    // The negated comparison makes a NaN scaleY take scaleX too.
    if (!(scaleY >= 0.0f))
        scaleY = scaleX;
    const Pointi size = GetSpriteSize(spriteId);
    // The sprite is drawn from its top-left corner, so the corner is found by turning the half
    // size with the sprite. A 100x50 sprite at scale 2 has the half size (100, 50); centred on
    // (300, 200) with angle 0, its corner is (200, 150).
    const Vector2 half(size.x * scaleX * 0.5f, size.y * scaleY * 0.5f);
    const Vector2 corner = centre - half.Rotated(angle);
    const DWORD color = sprite->GetColor();
    sprite->SetColor(ColorWithAlpha(color, alpha));
    sprite->RenderEx(corner.x, corner.y, angle, scaleX, scaleY);
    sprite->SetColor(color);
}

void SpritesServer::RenderSprite(int spriteId, const Vector2& topLeft, const Vector2& bottomRight, DWORD color)
{
    hgeSprite* sprite = LiveSprite(spriteId, "SpritesServer::RenderSprite()");
    if (color == 0xFFFFFFFF)
    {
        sprite->RenderStretch(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
        return;
    }
    const DWORD ownColor = sprite->GetColor();
    sprite->SetColor(color);
    sprite->RenderStretch(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    sprite->SetColor(ownColor);
}

int SpritesServer::AllocSpriteId()
{
    if (!m_freeIds.empty())
    {
        // The slot is still null at this point; the caller has to fill it, and until then
        // LiveSprite reports the id as deleted.
        const int spriteId = m_freeIds.back();
        m_freeIds.pop_back();
        return spriteId;
    }
    ASSERT(m_numSprites < MAX_SPRITES);
    return m_numSprites++;
}

hgeSprite* SpritesServer::LiveSprite(int spriteId, const char* caller) const
{
    CheckId(spriteId, caller);
    if (!m_sprites[spriteId])
        throw std::out_of_range(std::string(caller) + ": spriteId " + std::to_string(spriteId) + " was deleted");
    return m_sprites[spriteId];
}

void SpritesServer::CheckId(int spriteId, const char* caller) const
{
    // Tests the range alone, so a deleted id passes; LiveSprite adds the null test.
    if (spriteId < 0 || spriteId >= m_numSprites)
        throw std::out_of_range(std::string(caller) + ": spriteId invalid");
}

HTEXTURE SpritesServer::GetSpriteTexture(int spriteId) const
{
    return LiveSprite(spriteId, "SpritesServer::GetSpriteTexture()")->GetTexture();
}

void SpritesServer::KeepPictures(std::vector<HTEXTURE> pictures)
{
    // Both set differences need sorted lists, and m_kept is sorted because it is the previous list
    // left by these steps. With 3 and 5 kept, a request for 8, 5, 8, 0 becomes 5, 8: texture 3 is
    // let go, 8 is newly kept, and 5 is not touched.
    std::sort(pictures.begin(), pictures.end());
    pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
    pictures.erase(std::remove(pictures.begin(), pictures.end(), HTEXTURE(0)), pictures.end());
    // Those let go first, so their room is there for the new ones.
    std::vector<HTEXTURE> changed;
    std::set_difference(m_kept.begin(), m_kept.end(), pictures.begin(), pictures.end(), std::back_inserter(changed));
    for (HTEXTURE texture : changed)
        m_hge->Texture_Keep(texture, false);
    changed.clear();
    std::set_difference(pictures.begin(), pictures.end(), m_kept.begin(), m_kept.end(), std::back_inserter(changed));
    for (HTEXTURE texture : changed)
        m_hge->Texture_Keep(texture, true);
    m_kept = std::move(pictures);
}

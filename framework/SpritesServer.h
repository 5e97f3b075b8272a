// Engine sprites handed out by plain int ids, their textures shared by path so
// every picture file is loaded once however many objects show it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/Pointi.h"
#include "framework/Vector2.h"
#include "platform/hge.h"

class hgeSprite;

// Made first: a 1x1 untextured sprite; drawn stretched and coloured it fills a rectangle.
const int EMPTY_SPRITE_ID = 0;
// Capacity of both the texture table and the sprite table.
const int MAX_SPRITES = 1024;

// The colour with the alpha byte of a 0..1 alpha, cut toward zero and clamped to 0..255.
inline DWORD ColorWithAlpha(DWORD color, float alpha)
{
    const DWORD a = alpha >= 1.0f ? 255 : alpha > 0.0f ? DWORD(alpha * 255.0f) : 0;
    return SETA(color, a);
}

class SpritesServer
{
public:
    explicit SpritesServer(HGE* hge);
    ~SpritesServer();

    // The texture of this exact path, loaded on first use; a path found nowhere throws.
    HTEXTURE GetTexture(const std::string& path);
    // A new sprite over the whole texture; returns its id.
    int CreateSprite(const std::string& path);
    // A new sprite over a rectangle of the texture (texture pixels); returns its id.
    int CreateSprite(const std::string& path, const Pointi& pos, const Pointi& size);
    // Frees the sprite and gives its id back for reuse; -1 and an already deleted id do nothing.
    void DeleteSprite(int spriteId);

    // The sprite of the id, null when it was deleted.
    hgeSprite* GetSprite(int spriteId) const;
    // The sprite's size in whole pixels.
    Pointi GetSpriteSize(int spriteId) const;
    // The texture the sprite is cut from (0 for the empty sprite); a bad id throws.
    HTEXTURE GetSpriteTexture(int spriteId) const;
    // Exactly these textures are kept ready to draw from now on (Texture_Keep): the new
    // ones are decoded now, those no longer listed may give their pixels back.
    void KeepPictures(std::vector<HTEXTURE> pictures);
    // Draws the sprite centred on the point and turned about it by angle (radians);
    // a negative scaleY takes scaleX; alpha (0..1) replaces the sprite's own for this draw.
    void RenderSprite(int spriteId, const Vector2& centre, float angle, float scaleX, float scaleY, float alpha);
    // Draws the sprite stretched over the rectangle; a colour other than 0xFFFFFFFF tints this draw.
    void RenderSprite(int spriteId, const Vector2& topLeft, const Vector2& bottomRight, DWORD color = 0xFFFFFFFF);

    // The next free id: the last one deleted, else a new one.
    int AllocSpriteId();

private:
    // The live sprite of a valid id; a bad or deleted id throws naming the caller.
    hgeSprite* LiveSprite(int spriteId, const char* caller) const;
    void CheckId(int spriteId, const char* caller) const;

    HTEXTURE m_textures[MAX_SPRITES];
    hgeSprite* m_sprites[MAX_SPRITES]; // owned; null for a deleted id
    int m_numTextures;
    int m_numSprites; // ids handed out so far (highest id + 1)
    HGE* m_hge;
    std::map<std::string, int> m_textureIndexByPath;
    std::vector<int> m_freeIds;   // deleted ids, reused last in, first out
    std::vector<HTEXTURE> m_kept; // sorted
};

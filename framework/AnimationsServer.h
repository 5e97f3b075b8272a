// Animated pictures: frame strips on one texture played by hgeAnimation.
// AnimationsServer keeps one template animation per strip under an int id,
// an AnimatedModel is a named, ordered list of those ids, and
// AnimatedModelsServer reads every model from "animations.cfg" and finds them
// by name. Objects copy a model's template into a layer of their own and draw
// the copy with AnimationsServer::RenderAnimation; templates are never drawn.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Vector2.h"
#include "platform/hge.h"

class hgeAnimation;
class SpritesServer;

const int MAX_ANIMATIONS = 1024;

// A place in an animations text: what is left of it and the number of the line read last.
struct AnimationsText
{
    const char* rest;
    int line = 0;
};

class AnimationsServer
{
public:
    AnimationsServer(HGE* hge, SpritesServer* spritesServer);
    ~AnimationsServer();

    // A new template of frames w x h cut from the texture's top-left corner,
    // left to right and row by row; played forward once. Returns its id.
    int AddAnimation(const std::string& texture, int frames, float fps, float width, float height);
    // The template of the id (copy it before playing).
    hgeAnimation* GetAnimation(int animationId) const;
    // Draws the animation's current frame centred on the point and turned about it;
    // a colour other than 0xFFFFFFFF replaces the animation's own for this draw.
    void RenderAnimation(hgeAnimation* animation, const Vector2& centre, float angle, float scaleX, float scaleY,
                         DWORD color = 0xFFFFFFFF);

private:
    struct Entry
    {
        int spriteId = -1; // kept with the sprites server for the whole run
        float width = 0.0f;
        float height = 0.0f;
        std::unique_ptr<hgeAnimation> animation;
    };

    Entry m_entries[MAX_ANIMATIONS];
    int m_count;
    HGE* m_hge;
    SpritesServer* m_spritesServer;
};

class AnimatedModel
{
public:
    explicit AnimatedModel(AnimationsServer* animationsServer);

    // Reads one block after its "[AnimatedModel]" line: the name line, then one
    // animation per line up to "[/AnimatedModel]" or the end of the text.
    // The text is left after the block. fileName names the file in errors, which
    // also give the line: a bad value, or a texture that cannot be loaded.
    void Load(AnimationsText& text, const char* fileName);
    const std::string& GetName() const { return m_name; }
    size_t GetNumAnimations() const { return m_animations.size(); }
    // The template of the model's animation index.
    hgeAnimation* GetAnimation(unsigned animIndex) const;
    // Adds the textures of every animation of the model.
    void CollectPictures(std::vector<HTEXTURE>& pictures) const;

private:
    friend class AnimationsServer; // forgets itself here when it goes

    // Reads one animation line into the model.
    void LoadAnimation(const std::string& line);

    std::string m_name;
    std::vector<int> m_animations;               // AnimationsServer ids, index = animation index
    static AnimationsServer* m_animationsServer; // one server for all models
};

class AnimatedModelsServer
{
public:
    explicit AnimatedModelsServer(AnimationsServer* animationsServer);
    ~AnimatedModelsServer();

    // Reads every model of the file (through the file server); a missing file, or one
    // that holds no model, throws naming it.
    void Load(const char* fileName);
    // Reads every model of an animations text; fileName names it in errors.
    void Parse(const char* text, const char* fileName);
    // The model of this exact name, null when there is none.
    AnimatedModel* GetModel(const char* name) const;
    // Throws, naming the file read, unless the model is there with at least that many animations.
    void CheckModel(const char* name, unsigned numAnimations) const;
    // A model a layer plays, with as many animations as it asks of it.
    struct ModelNeed
    {
        const char* name;
        unsigned numAnimations;
    };
    void CheckModels(const std::vector<ModelNeed>& needs) const;
    // Adds the textures of every animation of the named model; an unknown name adds nothing.
    void CollectPictures(const char* modelName, std::vector<HTEXTURE>& pictures) const;

private:
    std::vector<std::unique_ptr<AnimatedModel>> m_models; // in file order
    std::map<std::string, size_t> m_nameToIndex;
    AnimationsServer* m_animationsServer;
    std::string m_fileName; // the file read last, as errors name it
};

/*
 * Turns the text of the animated models file into named models and hands out the hgeAnimation
 * templates behind them. AnimatedModelsServer::Parse finds each block's opening line and lets a
 * new AnimatedModel read on from there, both moving one shared AnimationsText forward. Each
 * animation line becomes a template in AnimationsServer's fixed table, and the model keeps just
 * its int id, so looking a picture up goes from name to model to id to template. All models share
 * one static AnimationsServer pointer, so that server must live as long as they are used. Bad
 * input is reported by exceptions that name the file.
 */
#include "framework/AnimationsServer.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

#include "base/FormattedException.h"
#include "framework/FileServer.h"
#include "framework/SpritesServer.h"
#include "platform/hgeanim.h"

namespace
{
const char BLOCK_BEGIN[] = "[AnimatedModel]";
const char BLOCK_END[] = "[/AnimatedModel]";
// The check of a model's name, with the spacing the game's messages have always had.
const char UNIQUE_NAME_CHECK[] = "m_nameToIndex.find( m_models.back()->GetName() ) == m_nameToIndex.end()";
// Longer lines are read in pieces of this many bytes, as the configuration reader does.
const size_t MAX_LINE = 999;

// The next line of the text with its line break; false at the end of the text.
bool ReadLine(AnimationsText& text, std::string& line)
{
    // Cleared first, so at the end of the text the caller gets an empty line, not the one before.
    line.clear();
    if (!*text.rest)
        return false;
    ++text.line;
    while (*text.rest && line.size() < MAX_LINE)
    {
        // The line break stays in the line, and a last line without one is still returned. A line
        // of 2500 characters comes out as pieces of 999, 999 and 502.
        line += *text.rest;
        if (*text.rest++ == '\n')
            break;
    }
    return true;
}

bool BeginsWith(const std::string& line, const char* prefix)
{
    // compare() clamps to the line's length, so a line shorter than the prefix just fails to
    // match. Text after the prefix is ignored, while a space before it prevents the match.
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// Reads the next value of the stream into the field only when it reads, so a
// missing or broken value keeps the default and ends the line's scan.
template <typename T> void ScanField(std::istringstream& in, T& field)
{
    // A failed extraction may write 0 to its target, so it goes to a local first. The stream then
    // stays failed and later fields keep their defaults too.
    T value;
    if (in >> value)
        field = value;
}

// The frame loop of a layer steps by 1 / fps and the frames index the texture: each
// number is refused outside what a picture and a frame can be.
void CheckAnimationValues(int frames, float width, float height, float fps)
{
    const int MAX_FRAMES = 1024;
    const float MAX_SIDE = 8192.0f;
    const float MAX_FPS = 1000.0f;
    if (frames < 1 || frames > MAX_FRAMES)
        throw FormattedException("frames must be from 1 to %d, not %d", MAX_FRAMES, frames);
    // Written as the negation of the accepted range, so a NaN, which fails each comparison, is
    // refused as well.
    if (!(width > 0.0f && width <= MAX_SIDE && height > 0.0f && height <= MAX_SIDE))
        throw FormattedException("the frame size must be above 0 and at most %g, not %g %g", MAX_SIDE, width, height);
    if (!(fps > 0.0f && fps <= MAX_FPS))
        throw FormattedException("frames per second must be above 0 and at most %g, not %g", MAX_FPS, fps);
}
} // namespace

AnimationsServer::AnimationsServer(HGE* hge, SpritesServer* spritesServer)
    : m_count(0), m_hge(hge), m_spritesServer(spritesServer)
{
}

AnimationsServer::~AnimationsServer()
{
    // Models never outlive their server; a later server may start afresh.
    if (AnimatedModel::m_animationsServer == this)
        AnimatedModel::m_animationsServer = nullptr;
}

int AnimationsServer::AddAnimation(const std::string& texture, int frames, float fps, float width, float height)
{
    // Ids are indices into m_entries, handed out from 0 upwards and not reused. The count grows in
    // the return statement, so an exception on the way leaves this slot free for the next call.
    ASSERT(m_count < MAX_ANIMATIONS);
    const int spriteId = m_spritesServer->CreateSprite(texture);
    Entry& entry = m_entries[m_count];
    entry.spriteId = spriteId;
    entry.width = width;
    entry.height = height;
    // The template needs the sprite's texture, so the sprite is created before it.
    entry.animation = std::make_unique<hgeAnimation>(m_spritesServer->GetSprite(spriteId)->GetTexture(), frames, fps,
                                                     0.0f, 0.0f, width, height);
    entry.animation->SetMode(HGEANIM_FWD | HGEANIM_NOLOOP | HGEANIM_NOPINGPONG);
    return m_count++;
}

hgeAnimation* AnimationsServer::GetAnimation(int animationId) const
{
    if (animationId < 0 || animationId >= m_count)
        throw std::out_of_range("AnimationsServer::GetAnimation(): animationId invalid");
    return m_entries[animationId].animation.get();
}

void AnimationsServer::RenderAnimation(hgeAnimation* animation, const Vector2& centre, float angle, float scaleX,
                                       float scaleY, DWORD color)
{
    // RenderEx turns the frame about its hot spot, taken here to be the top-left corner, so that
    // corner is found by turning the half size and stepping back from the centre. A 64 x 32 frame
    // at scales 2 and 1, angle 0 and centre (100, 100) has half (64, 16) and corner (36, 84).
    const Vector2 half(animation->GetWidth() * scaleX * 0.5f, animation->GetHeight() * scaleY * 0.5f);
    const Vector2 corner = centre - half.Rotated(angle);
    if (color == 0xFFFFFFFF)
    {
        animation->RenderEx(corner.x, corner.y, angle, scaleX, scaleY);
        return;
    }
    // The animation's colour is state that later draws would inherit, so it is put back after the
    // draw.
    const DWORD ownColor = animation->GetColor();
    animation->SetColor(color);
    animation->RenderEx(corner.x, corner.y, angle, scaleX, scaleY);
    animation->SetColor(ownColor);
}

AnimationsServer* AnimatedModel::m_animationsServer = nullptr;

AnimatedModel::AnimatedModel(AnimationsServer* animationsServer)
{
    ASSERT(animationsServer);
    // Model ids have meaning just in the table that issued them, so another server is accepted
    // only after the previous one has cleared the pointer in its destructor.
    ASSERT(!m_animationsServer || m_animationsServer == animationsServer);
    m_animationsServer = animationsServer;
}

void AnimatedModel::Load(AnimationsText& text, const char* fileName)
{
    // Extraction stops at white space, so the name is the first word of its line.
    std::string line;
    if (ReadLine(text, line))
        std::istringstream(line) >> m_name;
    // Catches a blank name line, the end of the text and a block closed straight after its
    // opening.
    if (m_name.empty() || BeginsWith(m_name, BLOCK_END))
        throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
            .Format("%s: an animated model without a name", fileName);
    while (ReadLine(text, line) && !BeginsWith(line, BLOCK_END))
    {
        try
        {
            LoadAnimation(line);
        }
        catch (const std::exception& e)
        {
            // Errors from the value check or the texture know nothing of the file, so they are
            // wrapped here, where text.line is still the line being read.
            throw FormattedException("%s, line %d: %s", fileName, text.line, e.what());
        }
    }
}

void AnimatedModel::LoadAnimation(const std::string& line)
{
    std::istringstream in(line);
    std::string texture;
    if (!(in >> texture))
        return; // a blank line would otherwise repeat the texture before it
    // Defaults for fields left out at the end of the line. "rays 4 128" gives 4 frames of 128 x
    // 128 at 24 frames per second, the height being taken from the width because it is still
    // negative.
    int frames = 1;
    float width = 256.0f;
    float height = -1.0f;
    float fps = 24.0f;
    ScanField(in, frames);
    ScanField(in, width);
    ScanField(in, height);
    ScanField(in, fps);
    if (height < 0.0f)
        height = width;
    // Checked before AddAnimation, so a refused line uses up neither a sprite nor a table slot.
    CheckAnimationValues(frames, width, height, fps);
    m_animations.push_back(m_animationsServer->AddAnimation(texture, frames, fps, width, height));
}

hgeAnimation* AnimatedModel::GetAnimation(unsigned animIndex) const
{
    ASSERT(animIndex < m_animations.size());
    return m_animationsServer->GetAnimation(m_animations[animIndex]);
}

void AnimatedModel::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    // Appends without looking for duplicates, so animations that share a texture can add it more
    // than once.
    for (int id : m_animations)
        pictures.push_back(m_animationsServer->GetAnimation(id)->GetTexture());
}

AnimatedModelsServer::AnimatedModelsServer(AnimationsServer* animationsServer) : m_animationsServer(animationsServer) {}

AnimatedModelsServer::~AnimatedModelsServer() = default;

void AnimatedModelsServer::Load(const char* fileName)
{
    std::string text;
    if (!g_fileServer->ReadFile(fileName, text))
        throw FormattedException("%s: the animated models cannot be read", fileName);
    // The parser walks this buffer by raw pointer. That holds because text outlives the call and
    // the models copy what they keep.
    Parse(text.c_str(), fileName);
    if (m_models.empty())
        throw FormattedException("%s: holds no animated model", fileName);
}

void AnimatedModelsServer::Parse(const char* text, const char* fileName)
{
    m_fileName = fileName;
    AnimationsText rest{text};
    std::string line;
    while (ReadLine(rest, line))
    {
        // Lines outside a block are skipped, so free text may stand between models.
        if (!BeginsWith(line, BLOCK_BEGIN))
            continue;
        m_models.push_back(std::make_unique<AnimatedModel>(m_animationsServer));
        const int nameLine = rest.line + 1;
        m_models.back()->Load(rest, fileName);
        if (m_nameToIndex.find(m_models.back()->GetName()) != m_nameToIndex.end())
            throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
                .Format("%s, line %d: Debug assertion failed: %s", fileName, nameLine, UNIQUE_NAME_CHECK);
        // The model was appended before it was read, so its index is the last one.
        m_nameToIndex[m_models.back()->GetName()] = m_models.size() - 1;
    }
}

void AnimatedModelsServer::CheckModel(const char* name, unsigned numAnimations) const
{
    const AnimatedModel* model = GetModel(name);
    if (model == nullptr)
        throw FormattedException("%s: the animated model '%s' is missing", m_fileName.c_str(), name);
    // The need is a minimum: a model with more animations than asked for passes.
    if (model->GetNumAnimations() < numAnimations)
        throw FormattedException("%s: the animated model '%s' holds %zu animations, %u needed", m_fileName.c_str(),
                                 name, model->GetNumAnimations(), numAnimations);
}

void AnimatedModelsServer::CheckModels(const std::vector<ModelNeed>& needs) const
{
    // Stops at the first need that is not met, since CheckModel throws.
    for (const ModelNeed& need : needs)
        CheckModel(need.name, need.numAnimations);
}

void AnimatedModelsServer::CollectPictures(const char* modelName, std::vector<HTEXTURE>& pictures) const
{
    if (const AnimatedModel* model = GetModel(modelName))
        model->CollectPictures(pictures);
}

AnimatedModel* AnimatedModelsServer::GetModel(const char* name) const
{
    const auto found = m_nameToIndex.find(name);
    // The server keeps ownership. Each model is allocated on its own, so the pointer stays valid
    // when m_models grows.
    return found == m_nameToIndex.end() ? nullptr : m_models[found->second].get();
}

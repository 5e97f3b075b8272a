/*
 * Runs the main menu as the hub between the dialogs, the story and the game. A click opens a
 * window, and when that window closes, Show is called with it and picks the next step from its id
 * and answer, down to OnStoryClosed, which leads to StartGame. m_menuState holds input back while
 * the screen fades in or out, and Update moves it on when the fade ends. m_planetTimer also
 * carries a message: a full timer at a fresh Show means that a level has just been completed.
 */
#include "screens/MainMenuWnd.h"

#include <algorithm>
#include <cctype>

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/EngineConfig.h"
#include "framework/GameGui.h"
#include "framework/Helpers.h"
#include "framework/Log.h"
#include "framework/MusicServer.h"
#include "framework/SpritesServer.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/Piggie.h"
#include "screens/Button.h"
#include "screens/GameFieldWnd.h"
#include "screens/MainMenuTitle.h"
#include "screens/MinigameWnd.h"
#include "screens/PiggieSpeech.h"

namespace
{
// pi / 180 in single precision.
const float DEGREES_TO_RADIANS = 0.01745329238474369f;

const float BACKDROP_Z = 0.0f;
const float SUNLIGHT_Z = 1.0f;
const float SUNLIGHT_SCALE = 2.0f;
const float CLOUDS_Z = 2.0f;
const float PLANET_Z = 3.0f;
const float BACK_PIGGIE_Z = 5.0f;
const float FRONT_PIGGIE_Z = 6.0f;
const float FOREGROUND_Z = 7.0f;
const float TITLE_Z = 8.0f;
const float BUTTON_Z = 9.0f;

// Only a web page opens from the publisher's logo: the address comes from a data file
// that a loose file can replace, and anything else could start a program or open a file.
bool IsWebAddress(const std::string& url)
{
    std::string scheme;
    for (char c : url.substr(0, url.find(':')))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https")
        return false;
    if (url.compare(scheme.size(), 3, "://") != 0 || url.size() == scheme.size() + 3)
        return false;
    // The bytes are taken as unsigned: as negative chars, those from 0x80 up would compare below
    // the space and be refused.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F)
            return false;
    return true;
}
} // namespace

MainMenuWnd::MainMenuWnd() : Wnd("MainMenu", false)
{
    const SectionKeys keys = Keys();
    const Vector2& screen = g_app->GetEngineConfig()->GetDefaultScreenSize();
    // Read before the pictures, since both the sunlight and the planet are made at this place.
    m_sunPos = keys.Pos("SunPos");
    m_raysRotSpeed = keys.TurnSpeed("RaysRotSpeed") * DEGREES_TO_RADIANS;
    m_cloudsRotSpeed = keys.TurnSpeed("CloudsRotSpeed") * DEGREES_TO_RADIANS;
    // Each object goes to the container as soon as it is made, so a bad key after it leaks nothing.
    AddPicture(new StaticSpriteObj(keys.Picture("BgPath"), ZERO_VECTOR, screen), BACKDROP_Z);
    m_sunlight = AddPicture(new StaticSpriteObj(keys.Picture("Sunlight"), m_sunPos), SUNLIGHT_Z);
    m_sunlight->SetScale(SUNLIGHT_SCALE);
    AddPicture(new StaticSpriteObj(keys.Picture("Image"), ZERO_VECTOR, screen), FOREGROUND_Z);
    m_clouds = AddPicture(new StaticSpriteObj(keys.Picture("CloudsImg"), keys.Pos("CloudsPos")), CLOUDS_Z);
    m_title = new MainMenuTitle(keys.Duration("TimeBetweenTitleAnims"));
    AddObj(m_title);
    m_title->SetPos(keys.Pos("TitlePos"));
    m_title->SetScale(keys.Scale("TitleAnimScale"));
    m_title->SetZ(TITLE_Z);
    m_planet = AddPicture(new StaticSpriteObj(keys.Picture("PlanetImg"), m_sunPos), PLANET_Z);
    // AddPiggie uses the place and the scale, so both are read before the first piggie is added;
    // the back one is made first because the front one takes it as an argument.
    m_piggiePos = keys.Pos("PiggiePos");
    m_piggieScale = keys.Scale("PiggieScale");
    m_backPiggie = AddPiggie(new Piggie(nullptr), BACK_PIGGIE_Z);
    m_piggie = AddPiggie(new Piggie(m_backPiggie), FRONT_PIGGIE_Z);
    m_piggie->SetRows({Piggie::STATE_IDLE, Piggie::STATE_POKE, Piggie::STATE_LOOP});
    AddButtons();

    // The planet's turn divides by its time.
    m_planetRotateTime = keys.FadeTime("PlanetRotateTime");
    m_planetAngleForOneLevel = keys.Degrees("PlanetAngleForOneLevel") * DEGREES_TO_RADIANS;
    m_planetWayRadius = keys.Distance("PlanetWayRadius");
    m_planetWayFixAngle = keys.Degrees("PlanetWayFixAngle") * DEGREES_TO_RADIANS;
    m_planetWayFixRotAngle = keys.Degrees("PlanetWayFixRotAngle") * DEGREES_TO_RADIANS;
    SetCancelControl(m_btnQuit);
    ReadPublisherLogoArea();
    m_publisherUrl = keys.String("PublisherUrl");
    ReadLateKeys();
}

// Left, top, right and bottom: four numbers on the screen.
void MainMenuWnd::ReadPublisherLogoArea()
{
    std::vector<float> publisherLogoAreaNums;
    ParseFloatList(Keys().String("PublisherLogoArea"), publisherLogoAreaNums);
    // The count is checked before the loop below, which indexes four numbers without looking at
    // the size.
    ReadNamingFile(Keys().Where("PublisherLogoArea"), [&] {
        if (publisherLogoAreaNums.size() != 4)
            FailAssertion("MainMenuWnd", 142, "publisherLogoAreaNums.size() == 4");
    });
    const Vector2& screen = g_app->GetEngineConfig()->GetDefaultScreenSize();
    // Even indices (left, right) are held to the screen's width and odd ones (top, bottom) to its
    // height. The test is written as a negated "inside", so a NaN fails it as well.
    for (size_t i = 0; i < 4; ++i)
        if (!(publisherLogoAreaNums[i] >= 0.0f && publisherLogoAreaNums[i] <= (i % 2 == 0 ? screen.x : screen.y)))
            FailConfigValue(*_ConfigSection(), "PublisherLogoArea", "must lie on the screen");
    std::copy(publisherLogoAreaNums.begin(), publisherLogoAreaNums.end(), m_publisherLogoArea);
}

StaticSpriteObj* MainMenuWnd::AddPicture(StaticSpriteObj* picture, float z)
{
    AddObj(picture);
    picture->SetZ(z);
    return picture;
}

Piggie* MainMenuWnd::AddPiggie(Piggie* pig, float z)
{
    AddObj(pig);
    pig->SetPos(m_piggiePos);
    pig->SetScale(m_piggieScale);
    pig->SetZ(z);
    return pig;
}

MainMenuWnd::~MainMenuWnd() = default;

void MainMenuWnd::ReadLateKeys()
{
    const SectionKeys keys = Keys();
    m_planetWayImg = keys.Picture("PlanetWayImg");
    m_storyInfoImg = keys.Picture("StoryInfoImg");
    m_levelInfoPos = keys.Pos("LevelInfoPos");
    // The bubble's fades divide by their times.
    m_levelInfoAppearTime = keys.FadeTime("LevelInfoAppearTime");
    m_levelInfoLifeTime = keys.Duration("LevelInfoLifeTime");
    m_levelInfoDisappearTime = keys.FadeTime("LevelInfoDisappearTime");
}

void MainMenuWnd::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    Wnd::CollectPictures(pictures);
    SpritesServer* sprites = g_app->GetSpritesServer();
    pictures.push_back(sprites->GetTexture(m_planetWayImg));
    pictures.push_back(sprites->GetTexture(m_storyInfoImg));
    // The current level's properties are asked for only while there is a level left to play.
    if (!ThePlayer().IsGameCompleted())
        pictures.push_back(sprites->GetTexture(ThePlayer().GetCurLevelProps().LevelInfoTextPicture));
}

void MainMenuWnd::AddButtons()
{
    const SectionKeys keys = Keys();
    const struct
    {
        // A reference to the member pointer, so the loop below stores each new button straight
        // into its member.
        Button*& button;
        const char* pictureKey;
        const char* centreKey;
    } BUTTONS[] = {
        {m_btnPlay, "BtnPlayImg", "BtnStartGamePos"},
        {m_btnPlayNext, "BtnPlayNextImg", "BtnStartGamePos"},
        {m_btnOptions, "BtnOptionsImg", "BtnOptionsPos"},
        {m_btnHighScores, "BtnHighScoresImg", "BtnHighScoresPos"},
        {m_btnTrophies, "BtnTrophiesImg", "BtnTrophiesPos"},
        {m_btnIdeas, "BtnIdeasImg", "BtnIdeasPos"},
        {m_btnQuit, "BtnQuitImg", "BtnQuitPos"},
    };
    for (const auto& b : BUTTONS)
    {
        b.button = new Button(keys.Picture(b.pictureKey), keys.Pos(b.centreKey), BUTTON_Z, true);
        AddControl(b.button);
    }
    // Play and Play next share one place: one of them shows at a time.
    m_btnPlayNext->Hide();
}

void MainMenuWnd::Show(Wnd* from)
{
    Wnd::Show(from);
    m_title->SetSoundEnabled(true);
    // A fresh push has no window to come back from and is handled as id 0; the other cases name
    // the window that has just closed.
    switch (from ? from->id : 0)
    {
    case 0:
        g_app->GetMusicServer()->Play(MUSIC_MAIN_MENU, 0.0f, FadeTime());
        // Play is the default for a fresh opening; OnLevelDone below swaps it for Play next.
        ShowPlayButton(true);
        // The minigame has just reset the planet timer: a level was completed.
        if (GameCfg().IdeaInfoInMinigame && m_planetTimer > m_planetRotateTime - 0.001f)
        {
            if (ThePlayer().IsGameCompleted())
                OpenWindow(WND_STORY, true);
            else
                OnLevelDone();
        }
        m_menuState = STATE_OPENING;
        g_gui->FadeIn();
        break;
    case WND_STORY:
        OnStoryClosed();
        break;
    case WND_IDEA_INFO:
        if (ThePlayer().IsGameCompleted())
        {
            ShowPlayButton(true);
            OpenWindow(WND_STORY, true);
        }
        else
        {
            OnLevelDone();
            // The timer is filled again here, so the planet's turn starts when the idea closes,
            // not when the menu was opened.
            m_planetTimer = m_planetRotateTime;
        }
        break;
    case WND_CONTINUE_LAST_GAME:
        // A refusal to continue leads to the question about a new game; a refusal there opens
        // nothing and leaves the player at the menu.
        if (from->GetAnswer())
            OpenWindow(WND_STORY, true);
        else
            OpenWindow(WND_START_NEW_GAME, true);
        break;
    case WND_START_NEW_GAME:
        if (from->GetAnswer())
        {
            // The reset comes before the story opens, because OnStoryClosed chooses between the
            // congratulations and the game by the player's state.
            ThePlayer().Reset();
            OpenWindow(WND_STORY, true);
        }
        break;
    case WND_CONGRATULATIONS:
        OpenWindow(WND_HIGH_SCORES, true);
        break;
    default:
        break;
    }
}

void MainMenuWnd::OnStoryClosed()
{
    // A completed game has no level left to start, whatever the fader shows.
    if (ThePlayer().IsGameCompleted())
        g_gui->PushWindow(WND_CONGRATULATIONS, false, true);
    else if (g_gui->IsFadedOut())
        StartGame();
    else
    {
        // The game does not start here: the state makes Update wait for the fade to end and call
        // StartGame then. With the screen already dark, the branch above starts it at once.
        g_gui->FadeOut(true);
        m_menuState = STATE_STARTING_GAME;
    }
}

void MainMenuWnd::OnLevelDone()
{
    ShowPlayButton(false);
    ShowLevelInfo();
    // While this is set, clicks on the piggie do not poke it, so its loop is not broken off;
    // StartGame clears it.
    m_planetTurning = true;
    m_piggie->StartLoop();
}

void MainMenuWnd::ShowPlayButton(bool play)
{
    if (play)
    {
        m_btnPlay->Show();
        m_btnPlayNext->Hide();
    }
    else
    {
        m_btnPlay->Hide();
        m_btnPlayNext->Show();
    }
}

bool MainMenuWnd::OpenWindow(int id, bool keepBgOpaque)
{
    Wnd* wnd = g_gui->GetWindow(id);
    if (!wnd)
        return false;
    // The flag is set before the push, so that it is in place when the window begins to appear.
    if (keepBgOpaque)
        wnd->KeepBgOpaqueWhileMaterializing();
    g_gui->PushWindow(id, false, false);
    return true;
}

void MainMenuWnd::OnCovered()
{
    // Show turns the sound on again when the menu comes back to the top.
    m_title->SetSoundEnabled(false);
}

void MainMenuWnd::StartGame()
{
    // The menu leaves the stack before the next screen is pushed, so that screen does not end up
    // lying over it.
    g_gui->PopWindow(id);
    if (ThePlayer().GetLevelMustPlayMinigame())
    {
        // Resumed: the level's idea was shown when this minigame first opened.
        static_cast<MinigameWnd*>(g_gui->GetWindow(WND_MINIGAME))->ResetIdeaInfoShown();
        g_gui->PushWindow(WND_MINIGAME, false, false);
    }
    else
    {
        g_gui->PushWindow(WND_GAME_FIELD, false, false);
        static_cast<GameFieldWnd*>(g_gui->GetWindow(WND_GAME_FIELD))->StartLevel();
    }
    if (PiggieSpeech* speech = GetLevelInfoSpeech())
    {
        speech->Kill();
        // The removal is carried out at once instead of being left to a later update, since the
        // menu has already been popped; the id is then cleared so that it does not point to a
        // bubble that is gone.
        GetObjContainer().ProcessRemovals();
        m_speechId = INVALID_ID;
    }
    // An empty timer keeps the next fresh Show from taking the opening for a completed level.
    m_planetTimer = 0.0f;
    m_storyInfoPending = false;
    m_planetTurning = false;
    m_piggie->SetIdle();
}

void MainMenuWnd::ResetPlanetTimer()
{
    // Show compares the timer with this value less 0.001: for a turn of 3 seconds, anything above
    // 2.999 counts as just reset. The call therefore has to come before the menu is shown.
    m_planetTimer = m_planetRotateTime;
}

void MainMenuWnd::Update(float dt)
{
    Wnd::Update(dt);
    ForgetGoneSpeech();
    TurnScenery(dt);
    switch (m_menuState)
    {
    case STATE_OPENING:
        break;
    case STATE_ACTIVE:
        UpdateSpeechRequests();
        break;
    case STATE_STARTING_GAME:
        if (!g_gui->IsFading())
            StartGame();
        break;
    default:
        ASSERT(0);
    }
    // This must stay after the switch: placed before it, the end of the fade would turn
    // STATE_STARTING_GAME into STATE_ACTIVE before StartGame was reached, and the game would not
    // start.
    if (!g_gui->IsFading() && m_menuState != STATE_ACTIVE)
        m_menuState = STATE_ACTIVE;
    UpdatePlanetTimer(dt);
    UpdatePlanet();
}

bool MainMenuWnd::MouseMove(float x, float y)
{
    // Until the menu is active the movement is reported as handled and goes no further, so
    // controls do not react during a fade.
    if (m_menuState != STATE_ACTIVE)
        return true;
    return Wnd::MouseMove(x, y);
}

bool MainMenuWnd::KeyClick(int key, int chr)
{
    if (m_menuState != STATE_ACTIVE)
        return true;
    return Wnd::KeyClick(key, chr);
}

bool MainMenuWnd::MouseLButton(bool down)
{
    // Controls get the press first, so one that lies over the logo wins.
    if (Wnd::MouseLButton(down))
        return true;
    if (down && IsInPublisherArea(GetGameMousePos()))
        OpenPublisherUrl();
    return false;
}

bool MainMenuWnd::IsInPublisherArea(const Vector2& p) const
{
    // The left and top edges belong to the area, the right and bottom ones do not: from 10 to 50,
    // x = 10 is inside and x = 50 is outside.
    return p.x >= m_publisherLogoArea[0] && p.x < m_publisherLogoArea[2] && p.y >= m_publisherLogoArea[1] &&
           p.y < m_publisherLogoArea[3];
}

void MainMenuWnd::OpenPublisherUrl() const
{
    // No address: the badge is only a picture.
    if (m_publisherUrl.empty())
        return;
    if (!IsWebAddress(m_publisherUrl))
    {
        LOG("Publisher address '%s' is not an http or https address: not opened", m_publisherUrl.c_str());
        return;
    }
    g_app->GetHge()->System_Launch(m_publisherUrl.c_str());
}

Obj* MainMenuWnd::FindControlAt(const Vector2& p)
{
    if (Obj* control = Wnd::FindControlAt(p))
        return control;
    // The piggie is added as a plain object, not as a control, so it is offered here to make it
    // clickable. Asking the base class first lets a button win where the two overlap.
    if (m_piggie->IsUnder(p))
        return m_piggie;
    return nullptr;
}

void MainMenuWnd::OnControlClicked(Obj* o)
{
    if (m_menuState != STATE_ACTIVE || !o)
        return;
    const struct
    {
        Obj* button;
        int window;
    } OPENS[] = {
        {m_btnOptions, WND_OPTIONS}, {m_btnHighScores, WND_HIGH_SCORES}, {m_btnTrophies, WND_TROPHIES},
        {m_btnIdeas, WND_IDEAS},     {m_btnQuit, WND_REALLY_QUIT},
    };
    if (o == m_btnPlay)
        OnPlay();
    else if (o == m_btnPlayNext)
        OpenWindow(WND_STORY, false);
    else if (o == m_piggie)
    {
        if (!m_planetTurning)
            m_piggie->Poke();
    }
    // Play, Play next and the piggie are not in the table, so a click handled above does not open
    // a second window here.
    for (const auto& open : OPENS)
        if (o == open.button)
            OpenWindow(open.window, false);
}

void MainMenuWnd::OnPlay()
{
    const Player& player = ThePlayer();
    // A new game goes straight to the story. The other two ask first, and the answer comes back
    // through Show when the dialog closes.
    if (player.IsNewGame())
        OpenWindow(WND_STORY, false);
    else if (player.IsGameCompleted())
        OpenWindow(WND_START_NEW_GAME, false);
    else
        OpenWindow(WND_CONTINUE_LAST_GAME, false);
}

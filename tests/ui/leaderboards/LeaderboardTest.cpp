// The leaderboard screen on a canvas of its own: rows, selection, the login, the avatars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LeaderboardTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/io/FakeWebRequests.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleUI.h"
#include "engine/ui/UITest.h"
#include "framework/Hub.h"
#include "localization/Locale.h"
#include "services/Analytics.h"
#include "services/NativeLogin.h"
#include "services/Web.h"
#include "ui/PhysicalBackButton.h"
#include "ui/leaderboards/LeaderboardBtn.h"
#include "ui/leaderboards/LeaderboardItem.h"
#include "ui/leaderboards/LeaderboardLayout.h"
#include "ui/leaderboards/LeaderboardSource.h"
#include "ui/leaderboards/LeaderboardUI.h"
#include "ui/leaderboards/NotLoggedInLeaderboardPopup.h"
#include "ui/leaderboards/PlayerAvatar.h"
#include "ui/leaderboards/PlayerPositions.h"

namespace {

using namespace UI::Leaderboards;
using lbtest::Screen;
using PlayerControl::PlayerProfile;

// Reads a label's text, with a visible marker for a missing one so that a failed comparison prints
// instead of crashing. The tests build the leaderboard screen on a canvas of their own, with a
// fake ranking source and fake web requests in place of the real services. Opening goes through
// the ShowUI event: the login decides between the popup and the screen, the source delivers the
// rankings, and the list builds rows whose avatars go through a shared queue. Both fakes can hold
// their answers back, which lets a test look at the state in between. Login, queue and analytics
// are static, so the fixture prepares what it needs before the screen is built.
std::string TextIn(engine::Text* t) {
    return t ? t->text() : std::string("<none>");
}

// Looks through the popup events recorded so far for a string parameter equal to the action,
// whatever that parameter's key is. The result is a running total, not the count since the last
// call.
int PopupEvents(std::string_view action) {
    int n = 0;
    for (const auto& e : Integration::Analytics::Recorded()) {
        if (e.Name != Integration::AnalyticsEvents::Popup) continue;
        for (const auto& p : e.Params)
            if (const auto* s = std::get_if<std::string>(&p.Value); s && *s == action) ++n;
    }
    return n;
}

class LeaderboardTest : public testing::Test {
protected:
    // The fakes go in before the screen is built, so that nothing it starts can reach a real
    // source or the network. The two frames at the end let the new objects start and lay
    // themselves out.
    void SetUp() override {
        Integration::Analytics::KeepRecorded();
        // A ranking of 30 entries with the player fifth of all time and second of the week; the
        // row checks below rely on these places.
        source = std::make_shared<FakeLeaderboardSource>(30, 5, 2);
        LeaderboardSource::Use(source);
        web = std::make_shared<engine::FakeWebRequests>();
        Integration::Web::Use(web);
        PlayerAvatarQueue::Init();
        built = BuildLeaderboardScreen(screen.canvas->transform());
        ui = built.Screen;
        Screen::Frames(2);
    }
    // The login is reported first, as ShowUI would otherwise open the popup. Twenty frames cover
    // the fade-in and, unless the source is held, the arrival of the rankings.
    void OpenLoggedIn() {
        Integration::NativeLogin::OnLoginSuccess();
        LeaderboardUI::ShowUI().Fire();
        Screen::Frames(20);
    }
    // Gives the rows the list has built for its visible part, not the whole ranking. The list
    // recycles them, so fetch them again after a scroll, a reload or a change of tab.
    std::vector<LeaderboardItem*> Rows() const {
        std::vector<LeaderboardItem*> rows;
        for (const auto& c : ui->_scroller->activeCellViews())
            if (auto* item = dynamic_cast<LeaderboardItem*>(c.get())) rows.push_back(item);
        return rows;
    }

    Screen screen;
    // Shared with the code under test, so a test can hold, empty or inspect the fakes after they
    // have been installed.
    std::shared_ptr<FakeLeaderboardSource> source;
    std::shared_ptr<engine::FakeWebRequests> web;
    LeaderboardScreen built;
    LeaderboardUI* ui = nullptr;
};

TEST_F(LeaderboardTest, ARowShowsItsPlaceNameAndPointsAndOnlyThePlayersRowIsOutlinedAndFollowsTheTeamName) {
    LeaderboardItem* row = BuildLeaderboardRow(screen.canvas->transform());
    struct Case {
        std::int64_t position;
        std::string name, playerId, expectPosition, expectName;
        bool player;
    };
    // Set before any row is bound: the player's own row shows this name and not the one in the
    // ranking, so "Someone else" comes out as "Nandu FC".
    PlayerProfile::SetStringValue("TeamName", std::string("Nandu FC"), true);
    // A name that is empty or only white space falls back to "Player", and a place not known yet
    // reads as dashes.
    const std::vector<Case> cases = {
        {LeaderboardItem::kNoPosition, "Rovers", "p1", "---", "Rovers", false},
        {3, "", "p2", "3.", "Player", false},
        {17, "  \t ", "p3", "17.", "Player", false},
        {1, "Someone else", "me", "1.", "Nandu FC", true},
        {2, "Empty ids", "", "2.", "Empty ids", false},
    };
    for (const Case& c : cases) {
        // The last two arguments are the current player's id and the row's id. The case without an
        // id passes both as empty, which must not count as a match.
        row->SetData(c.position, c.name, "120", "", c.playerId.empty() ? "" : "me", c.playerId);
        EXPECT_EQ(TextIn(row->_positionText.get()), c.expectPosition) << c.name;
        EXPECT_EQ(TextIn(row->_playerNameText.get()), c.expectName) << c.name;
        EXPECT_EQ(TextIn(row->_pointsText.get()), "120");
        EXPECT_EQ(row->_playerFrame->activeSelf(), c.player) << c.name;
        // The marker for no position stays inside the row; callers get 0 for it.
        EXPECT_EQ(row->GetPosition(), c.position == LeaderboardItem::kNoPosition ? 0 : c.position);
    }
    // Two empty ids are nobody's row.
    EXPECT_FALSE(LeaderboardItem::IsCurrentPlayer("", ""));

    // Binding the player's row also makes it listen to the profile, so the rename on the next line
    // shows without another SetData.
    row->SetData(1, "x", "0", "", "me", "me");
    PlayerProfile::SetStringValue("TeamName", std::string("Renamed United"), true);
    EXPECT_EQ(TextIn(row->_playerNameText.get()), "Renamed United");
    // Rebound to someone else, the row stops following the player's name.
    row->SetData(2, "Other", "0", "", "me", "p9");
    // Rows are reused, so a listener left over from the earlier binding would write the player's
    // name over "Other" here.
    PlayerProfile::SetStringValue("TeamName", std::string("Again"), true);
    EXPECT_EQ(TextIn(row->_playerNameText.get()), "Other");
}

TEST_F(LeaderboardTest, ThePinnedRowsShowNoPositionUntilOneArrivesAndFollowPointsAndPositions) {
    LeaderboardItem* global = ui->_currentPlayerGlobalItem.get();
    LeaderboardItem* weekly = ui->_currentPlayerWeeklyItem.get();
    EXPECT_EQ(TextIn(global->_positionText.get()), "---");
    EXPECT_EQ(TextIn(weekly->_positionText.get()), "---");
    // Both pinned rows exist from the start, but only the one of the selected ranking is active,
    // and all time is selected first.
    EXPECT_TRUE(global->gameObject()->activeSelf());
    EXPECT_FALSE(weekly->gameObject()->activeSelf());
    // The labels follow at once: no frame passes between these calls and the checks. The weekly
    // row is updated too, although it is inactive.
    PlayerPositions::SetCurrentPosition(8);
    PlayerPositions::SetCurrentWeeklyPosition(3);
    PlayerProfile::SetLongValue("Points", 4321, true);
    EXPECT_EQ(TextIn(global->_positionText.get()), "8.");
    EXPECT_EQ(TextIn(weekly->_positionText.get()), "3.");
    EXPECT_EQ(TextIn(global->_pointsText.get()), "4321");
    // The weekly points are the backend's to set; the row shows what the profile holds.
    EXPECT_EQ(TextIn(weekly->_pointsText.get()), std::to_string(PlayerProfile::GetLongValue("PointsWeekly")));
    EXPECT_TRUE(global->IsPlayersRow());
}

TEST_F(LeaderboardTest, OpeningWithoutTheLoginShowsThePopupAndEachPressLogsInAgainWithOneFailureListener) {
    int failures = 0;
    auto sub = Data::Hub::LeaderboardLoginFailed().Subscribe([&] { ++failures; });
    // The count has to match the press. If each press left its failure listener behind, the totals
    // would run 1, 3, 6 instead of 1, 2, 3.
    for (int press = 1; press <= 3; ++press) {
        LeaderboardUI::ShowUI().Fire();
        EXPECT_EQ(failures, press);
    }
    Screen::Frames(20);
    EXPECT_TRUE(built.NotLoggedIn->IsShowing());
    EXPECT_FALSE(ui->IsShowing());
    EXPECT_EQ(ui->_canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(TextIn(built.NotLoggedIn->_failedText.get()),
              Localization::Locale::GetLocal(NotLoggedInLeaderboardPopup::kTextKey));
    // A late failure from elsewhere finds no listener of the screen left.
    Integration::NativeLogin::LoginFailed().Fire("late");
    // Still 3: the screen listens for a login failure only while its own attempt is open.
    EXPECT_EQ(failures, 3);
    // No ranking is asked for until the login has succeeded.
    EXPECT_EQ(source->RequestCount(), 0);
    EXPECT_EQ(PopupEvents("log_in"), 3);

    // The back key closes the popup, as its button does.
    UI::PhysicalBackButton::Press();
    EXPECT_FALSE(built.NotLoggedIn->IsShowing());
    // Opened once more because the back key has just closed the popup; this time its button has to
    // do it.
    LeaderboardUI::ShowUI().Fire();
    ASSERT_TRUE(engine::ui::Press("OkButton"));
    EXPECT_FALSE(built.NotLoggedIn->IsShowing());
    sub.Dispose();
}

TEST_F(LeaderboardTest, LoggedInItOpensWithTheLoadingOverlayUntilTheRankingArrivesThenShowsItsRows) {
    // Held before opening, or both answers could arrive within the opening frames and the overlay
    // would never be seen.
    source->SetHeld(true);
    OpenLoggedIn();
    EXPECT_TRUE(ui->IsShowing());
    EXPECT_EQ(ui->_canvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(ui->IsLoadingOverlayShown());
    // The pinned row stays hidden while loading, as it has nothing settled to show.
    EXPECT_FALSE(ui->_currentPlayerGlobalItem->gameObject()->activeSelf());
    // Both rankings are requested on opening, not just the selected one, so the weekly tab below
    // has its rows within a frame.
    EXPECT_EQ(source->PendingCount(), 2);
    // Pressing again while both are on their way asks for nothing more.
    LeaderboardUI::ShowUI().Fire();
    // A ranking already on its way isn't requested again, so repeated presses can't pile up
    // answers.
    EXPECT_EQ(source->RequestCount(), 2);

    source->DeliverPending();
    Screen::Frames(1);
    EXPECT_FALSE(ui->IsLoadingOverlayShown());
    EXPECT_TRUE(ui->_currentPlayerGlobalItem->gameObject()->activeSelf());
    auto rows = Rows();
    // At least five rows must be built, or the player's row at index 4 would be missing and the
    // outline check would pass without meeting it.
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(TextIn(rows[0]->_positionText.get()), "1.");
    // The player is fifth of all time: that row, and only that one, is outlined.
    for (LeaderboardItem* r : rows)
        EXPECT_EQ(r->_playerFrame->activeSelf(), r->dataIndex() == 4) << r->dataIndex();

    // The weekly tab, pressed as a player would.
    ASSERT_TRUE(engine::ui::Press("WeeklyToggle"));
    Screen::Frames(1);
    EXPECT_EQ(ui->GetLeaderboardSelection(), LeaderboardSelection::Weekly);
    EXPECT_TRUE(ui->_currentPlayerWeeklyItem->gameObject()->activeSelf());
    EXPECT_FALSE(ui->_currentPlayerGlobalItem->gameObject()->activeSelf());
    rows = Rows();
    ASSERT_FALSE(rows.empty());
    // The player is second of the week, so index 1. The rows were fetched again after the change
    // of tab.
    EXPECT_TRUE(rows[1]->IsPlayersRow());
    EXPECT_EQ(PopupEvents("weekly"), 1);

    // The back key closes the screen and points at quitting again.
    UI::PhysicalBackButton::Press();
    Screen::Frames(20);
    EXPECT_FALSE(ui->IsShowing());
    // At alpha 0 the canvas would still catch touches meant for the menu, so blocking has to be
    // switched off as well.
    EXPECT_FALSE(ui->_canvasGroup->blocksRaycasts());
    EXPECT_EQ(PopupEvents("close"), 1);
}

TEST_F(LeaderboardTest, TheSelectedRankingAgainChangesNothingAndAnEmptyOneShowsNoRowsAndNoOverlay) {
    // Emptied before anything is fetched, so the weekly ranking arrives as a valid answer with no
    // entries, not as a failure.
    source->Ranking(LeaderboardSelection::Weekly).all.clear();
    source->SetHeld(true);
    OpenLoggedIn();
    source->DeliverPending();
    Screen::Frames(1);
    const size_t shown = Rows().size();
    ASSERT_GT(shown, 0u);

    // Selecting what is already selected does nothing, not even an analytics event.
    ui->SetSelectionTo(true, LeaderboardSelection::Global);
    // False stands for a toggle being switched off. In a change of tab one toggle goes off as
    // another goes on, and only the one going on may select.
    ui->SetSelectionTo(false, LeaderboardSelection::Weekly);
    EXPECT_EQ(ui->GetLeaderboardSelection(), LeaderboardSelection::Global);
    EXPECT_EQ(PopupEvents("all_time") + PopupEvents("weekly"), 0);

    // Weekly still loading: switching to it hides the overlay all the same.
    ui->FetchWeeklyLeaderboard();
    // A fetch in progress brings the overlay up even though the all-time rows are already loaded.
    EXPECT_TRUE(ui->IsLoadingOverlayShown());
    ui->SetSelectionTo(true, LeaderboardSelection::Weekly);
    EXPECT_FALSE(ui->IsLoadingOverlayShown());
    source->DeliverPending();
    Screen::Frames(1);
    EXPECT_TRUE(Rows().empty());
    // The cell count is checked besides the rows, because a list can have cells without having
    // built a row for them.
    EXPECT_EQ(ui->_scroller->numberOfCells(), 0);
    EXPECT_TRUE(ui->_emptyNotice->activeInHierarchy());
    // The all-time ranking is kept in memory: its rows are back at once, with no request and no
    // frame in between.
    ui->SetSelectionTo(true, LeaderboardSelection::Global);
    EXPECT_FALSE(ui->_emptyNotice->activeInHierarchy());
    EXPECT_FALSE(Rows().empty());
    // A selection that is neither ranking lists nothing.
    ui->SetSelectionTo(true, static_cast<LeaderboardSelection>(7));
    // An enum class can hold a value outside its named ones after a cast, so the selection needs a
    // fallback, and here it is an empty list.
    EXPECT_EQ(ui->_scroller->numberOfCells(), 0);
}

TEST_F(LeaderboardTest, ARowHeightOfZeroLeavesTheListEmptyWithoutACrash) {
    // With no height any number of rows would fit into the view, and turning a scroll offset into
    // a row index would divide by zero. It is set before opening so that the first layout meets it
    // already.
    ui->_itemHeight = 0.0f;
    OpenLoggedIn();
    Screen::Frames(2);
    // The list knows all 30 entries and still builds no row, so the emptiness comes from the
    // height and not from missing data.
    EXPECT_EQ(ui->_scroller->numberOfCells(), 30);
    EXPECT_TRUE(Rows().empty());
    // Scrolling and jumping both work from the row height, so each is tried while it is 0.
    ui->_scroller->SetScrollPosition(500.0f);
    ui->_scroller->JumpToDataIndex(20);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(LeaderboardTest, TheButtonSlideTakesTheAbsoluteDistanceOverTheSpeedAndJumpsWithoutASpeed) {
    auto* go = engine::CreateUIObject("Btn", screen.canvas->transform());
    auto* btn = go->AddComponent<LeaderboardBtn>();
    btn->_rt = go->GetComponent<engine::RectTransform>();
    // From 100 to -100 is 200 units, whichever way the button goes: at speed 10 that takes 20 s,
    // at 400 it takes 0.5 s. A speed of 0 or below gives a duration of 0, never a negative or
    // infinite one.
    btn->_defaultPosX = 100.0f;
    btn->_offsetPosX = -100.0f;
    struct Case {
        float speed, expect;
    };
    for (Case c : {Case{10.0f, 20.0f}, Case{400.0f, 0.5f}, Case{0.0f, 0.0f}, Case{-5.0f, 0.0f}}) {
        btn->_moveSpeed = c.speed;
        EXPECT_FLOAT_EQ(btn->MoveDuration(), c.expect) << c.speed;
    }
    btn->_moveSpeed = 400.0f;
    btn->MakeOffset();
    // Slightly longer than the 0.5 s slide, so the button is read at rest.
    Screen::Seconds(0.6f);
    EXPECT_NEAR(btn->_rt->anchoredPosition().x, -100.0f, 0.01f);
    btn->_moveSpeed = 0.0f;
    btn->ReturnToDefault();
    // With no speed the return is a jump: two frames are enough for the whole distance.
    Screen::Frames(2);
    EXPECT_NEAR(btn->_rt->anchoredPosition().x, 100.0f, 0.01f);
}

// --- Avatars ---

class AvatarTest : public LeaderboardTest {
protected:
    // Builds an avatar without a row around it. The image and a small default sprite are set
    // before Init, and the reset then shows that default, which is the state ShowsDefault looks
    // for.
    PlayerAvatar* MakeAvatar(const char* name = "Avatar") {
        auto* go = engine::CreateUIObject(name, screen.canvas->transform());
        auto* image = go->AddComponent<engine::Image>();
        auto* avatar = go->AddComponent<PlayerAvatar>();
        avatar->_image = image;
        avatar->_defaultSprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4, "Default"));
        avatar->Init();
        avatar->ResetDefaultAvatar();
        return avatar;
    }
    static std::string Url(const char* id) { return FakeLeaderboardSource::AvatarUrl(id); }
};

TEST_F(AvatarTest, AnAvatarWithoutAnUploadIdShowsTheDefaultAndIsNeverQueued) {
    PlayerAvatar* a = MakeAvatar();
    a->FetchSetAvatarImage("");
    EXPECT_FALSE(PlayerAvatarQueue::IsQueued(a));
    EXPECT_TRUE(a->ShowsDefault());
    // Long enough for two turns of the half-second queue, so a request sent late would be noticed
    // too.
    Screen::Seconds(1.0f);
    EXPECT_TRUE(web->Requests().empty());
}

TEST_F(AvatarTest, TheQueueSendsOneRequestEveryHalfSecondAndTheSpriteTakesThePicturesOwnSize) {
    web->SetBody(Url("wide"), lbtest::Str(lbtest::Png(64, 40)));
    web->SetBody(Url("small"), lbtest::Str(lbtest::Png(16, 16)));
    PlayerAvatar* wide = MakeAvatar("Wide");
    PlayerAvatar* small = MakeAvatar("Small");
    wide->FetchSetAvatarImage("wide");
    small->FetchSetAvatarImage("small");
    // Asking for a picture only queues the avatar; nothing is sent until the routine takes its
    // turn.
    EXPECT_EQ(PlayerAvatarQueue::QueuedCount(), 2u);
    // The routine's next turn sends the first; half a second later, the second.
    int frames = 0;
    // The first turn may fall anywhere within the interval, so the test waits for it. The limit of
    // 40 frames turns a queue that never sends into a failed check instead of an endless loop.
    while (web->Requests().empty() && frames++ < 40)
        Screen::Frames(1);
    ASSERT_EQ(web->Requests().size(), 1u);
    Screen::Seconds(0.4f);
    EXPECT_EQ(web->Requests().size(), 1u);
    // 0.4 s after the first request there is still only one; at 0.55 s the half second is over and
    // the second has gone out.
    Screen::Seconds(0.15f);
    ASSERT_EQ(web->Requests().size(), 2u);
    // The size limit travels with the request, so an oversized picture can be cut off during the
    // download and not only rejected afterwards.
    EXPECT_EQ(web->Requests()[0].Options.MaxBytes, PlayerAvatar::kMaxBytes);
    Screen::Frames(2);
    for (PlayerAvatar* a : {wide, small}) {
        ASSERT_FALSE(a->ShowsDefault()) << a->gameObject()->name();
        const auto& sprite = a->_image->sprite();
        // The rectangle has to match the downloaded texture. One left at a fixed size would crop
        // the 64 x 40 picture or reach beyond the 16 x 16 one.
        EXPECT_EQ(sprite->rect.width, static_cast<float>(sprite->texture->width()));
        EXPECT_EQ(sprite->rect.height, static_cast<float>(sprite->texture->height()));
    }
    EXPECT_EQ(wide->_image->sprite()->rect.width, 64.0f);
    EXPECT_EQ(wide->_image->sprite()->rect.height, 40.0f);
    // Shown again later (a row scrolled back): from memory, with no download.
    PlayerAvatar* again = MakeAvatar("Again");
    again->FetchSetAvatarImage("wide");
    EXPECT_FALSE(again->ShowsDefault());
    EXPECT_FALSE(PlayerAvatarQueue::IsQueued(again));
}

TEST_F(AvatarTest, BadPicturesAndAddressesShowTheDefaultPictureAndNeverCrash) {
    auto png = lbtest::Png(32, 32);
    // Half a PNG still begins with a valid signature, so it gets past a check of the first bytes
    // and fails only when decoded.
    std::string cut = lbtest::Str(png).substr(0, png.size() / 2);
    web->SetBody(Url("cut"), cut);
    web->SetBody(Url("text"), "<html>not a picture</html>");
    // One byte over the limit, to test the boundary itself.
    web->SetBody(Url("huge"), std::string(PlayerAvatar::kMaxBytes + 1, 'x'));
    // Few bytes but one pixel too wide: the limit on the sides has to work separately from the one
    // on the download.
    web->SetBody(Url("giant"), lbtest::Str(lbtest::Png(PlayerAvatar::kMaxSide + 1, 8)));
    engine::WebResponse missing;
    missing.Result = engine::WebResponse::Status::ProtocolError;
    missing.HttpStatus = 404;
    web->SetResponse(Url("gone"), missing);
    // "offline" is given no answer at all in the fake, unlike "gone", which gets a 404.
    for (const char* id : {"cut", "text", "huge", "giant", "gone", "offline"}) {
        PlayerAvatar* a = MakeAvatar(id);
        a->FetchSetAvatarImage(id);
        // Takes a queue turn by hand, which spares a half-second wait for each picture.
        PlayerAvatarQueue::DoDequeue();
        Screen::Frames(2);
        EXPECT_TRUE(a->ShowsDefault()) << id;
        // A failure has to end the download state as well, or the avatar would count as busy for
        // good.
        EXPECT_FALSE(a->IsDownloading()) << id;
    }
    // Addresses that are not https are never fetched.
    const size_t before = web->Requests().size();
    for (const char* url : {"http://avatars.example.com/a.png", "file:///etc/passwd", "ftp://x/a.png",
                            "https://", "javascript:alert(1)", "HTTPS:/x"}) {
        PlayerAvatar* a = MakeAvatar("Plain");
        // Called directly because FetchSetAvatarImage takes an id and builds the address itself,
        // so it could not pass these on. Among them are an https address without a host and one
        // with a single slash.
        a->FetchCoroutine(url);
        EXPECT_TRUE(a->ShowsDefault()) << url;
    }
    EXPECT_EQ(web->Requests().size(), before);
    // The scheme is compared without regard to case, as URLs require, so capitals alone don't rule
    // an address out.
    EXPECT_TRUE(IsHttpsUrl("HTTPS://cdn.example.com/a.png"));
}

TEST_F(AvatarTest, InactiveAvatarsLeaveTheQueueAndADownloadStopsWithItsRow) {
    web->SetBody(Url("a"), lbtest::Str(lbtest::Png(8, 8)));
    // Holding the answers keeps the download in flight, so that it can be dropped half-way.
    web->SetHeld(true);
    PlayerAvatar* hidden = MakeAvatar("Hidden");
    PlayerAvatar* shown = MakeAvatar("Shown");
    hidden->FetchSetAvatarImage("a");
    shown->FetchSetAvatarImage("a");
    hidden->gameObject()->SetActive(false);
    PlayerAvatarQueue::DoDequeue();
    // One turn empties the queue of both: the inactive avatar is passed over without using up the
    // turn, and the visible one behind it is sent, hence a single request.
    EXPECT_EQ(PlayerAvatarQueue::QueuedCount(), 0u);
    ASSERT_EQ(web->Requests().size(), 1u);
    EXPECT_TRUE(shown->IsDownloading());
    // The row is rebound before the picture comes: the old download is dropped.
    shown->DiscardRequests();
    // Dropping the download also withdraws the request itself. A picture arriving later could
    // otherwise land on a row that now shows another player.
    EXPECT_EQ(web->PendingCount(), 0u);
    // Answers flow again from here, so anything that had survived would turn up within the next
    // two frames.
    web->SetHeld(false);
    Screen::Frames(2);
    EXPECT_TRUE(shown->ShowsDefault());
    EXPECT_TRUE(hidden->ShowsDefault());
}

TEST_F(AvatarTest, TheListsRowsGetTheirAvatarsThroughTheQueue) {
    for (const auto& e : source->Ranking(LeaderboardSelection::Global).all)
        if (!e.avatarId.empty()) web->SetBody(Url(e.avatarId.c_str()), lbtest::Str(lbtest::Png(48, 48)));
    OpenLoggedIn();
    // At one request every half second this allows about 12 pictures, so the time has to grow if
    // more rows are visible.
    Screen::Seconds(6.0f);
    int pictures = 0, expected = 0;
    for (LeaderboardItem* r : Rows()) {
        // A row's place on screen isn't its place in the ranking, so the entry is looked up by the
        // row's data index.
        const auto& entry =
            source->Ranking(LeaderboardSelection::Global).all[static_cast<size_t>(r->dataIndex())];
        expected += entry.avatarId.empty() ? 0 : 1;
        pictures += r->_playerAvatar->ShowsDefault() ? 0 : 1;
    }
    // If no visible entry had an avatar, the comparison below would be 0 with 0 and prove nothing.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(pictures, expected);
}

}  // namespace

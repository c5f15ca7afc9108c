// The ad system over the stand-in SDKs: which provider shows, the networks' reports, the
// silence while an ad shows, the test advert and the rewards.
#include <gtest/gtest.h>

#include <set>

#include "services/ad_rewards.h"
#include "services/fake_ad_service.h"
#include "services/kavrin_admob.h"
#include "services/kavrin_applovin.h"
#include "services/kavrin_video_ads.h"
#include "services_fixture.h"

using namespace slopes;
using servicestest::ServicesTest;

namespace {

// A provider whose readiness the test sets; its ad closes when the test says.
class StubProvider : public AdProvider {
public:
    // Showing an ad does not clear this, so one stub can be shown again and again without being
    // made ready each time.
    bool ready = false;
    int shown = 0;
    void initialize() override { serviceName = "Stub"; }
    bool hasAdPreloaded() override { return ready; }
    // Only counts. The ad stays up until the test calls signalClose, which lets a test look at the
    // state in between.
    void show() override { ++shown; }
};

// Its address is also the owner key of the subscription, so every test that adds one removes it
// before the counter goes out of scope.
struct Counter {
    int n = 0;
    void hit() { ++n; }
};

class AdsTest : public ServicesTest {};

}  // namespace

TEST_F(AdsTest, ShowRotatesFromTheLookupIndexThroughTheProvidersWithAnAdReady) {
    struct Case {
        const char* name;
        std::vector<bool> ready;
        int startIndex;
        std::vector<int> expectShownBy;  // provider index per show, -1 for none
        int expectIndexAfter;
    };
    // The search starts at the index, takes the first ready provider and leaves the index one past
    // it. First case: 0 shows and the index becomes 1, 1 shows and it becomes 2, then 2 is not
    // ready, so the search wraps to 0 and ends with index 1. With one ready provider the index
    // ends after that provider, 2 here, and with none it does not move.
    const Case cases[] = {
        {"both ready: 0 then 1", {true, true, false}, 0, {0, 1, 0}, 1},
        {"wraps after the last", {true, false, true}, 2, {2, 0, 2}, 0},
        {"one ready: always it", {false, true, false}, 0, {1, 1}, 2},
        {"none ready: nothing, index kept", {false, false, false}, 1, {-1, -1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the providers and the shown state of the previous case, which would otherwise take
        // part in this one.
        KavrinAdSystem::resetForTests();
        std::vector<StubProvider*> stubs;
        std::vector<AdProvider*> list;
        for (bool r : c.ready) {
            stubs.push_back(AdProvider::createInstance<StubProvider>());
            stubs.back()->ready = r;
            list.push_back(stubs.back());
        }
        KavrinAdSystem::initializeWith(list);
        KavrinAdSystem::lookupStartIndex = c.startIndex;
        Counter opened;
        AdProvider::adOpenedEvent.add(&opened, &Counter::hit);
        int opens = 0;
        for (int expected : c.expectShownBy) {
            // The stubs count over the whole case, so each show is judged by the difference from
            // this snapshot.
            std::vector<int> before;
            for (StubProvider* s : stubs) before.push_back(s->shown);
            const bool shown = KavrinAdSystem::show();
            EXPECT_EQ(shown, expected >= 0);
            // Checks every provider, so an ad shown by two of them at once would fail as well.
            for (size_t i = 0; i < stubs.size(); ++i)
                EXPECT_EQ(stubs[i]->shown - before[i], static_cast<int>(i) == expected ? 1 : 0) << "provider " << i;
            if (shown) {
                ++opens;
                // Each ad is closed before the next show, so the rotation is tested with no ad up.
                stubs[static_cast<size_t>(expected)]->signalClose();
            }
        }
        // One opened event per successful show. A show that finds no provider must not announce
        // anything.
        EXPECT_EQ(opened.n, opens);
        EXPECT_EQ(KavrinAdSystem::lookupStartIndex, c.expectIndexAfter);
        AdProvider::adOpenedEvent.removeOwner(&opened);
    }
}

TEST_F(AdsTest, NothingIsReadyBeforeTheSystemIsInitialized) {
    // With no providers yet, both calls answer false instead of failing, so callers need not know
    // whether the set-up has run.
    EXPECT_FALSE(KavrinAdSystem::hasAdPreloaded());
    EXPECT_FALSE(KavrinAdSystem::show());
}

TEST_F(AdsTest, TheDefaultSettingsGiveTheTestAdvertAndTheNetworksComeInTheirOrder) {
    KavrinAdSystem::initialize();
    // The default list names one service, the test advert, so a build without settings still has
    // an ad to show.
    ASSERT_EQ(KavrinAdSystem::providers.size(), 1u);
    EXPECT_EQ(KavrinAdSystem::providers[0]->gameObject().name, "KavrinTestAd");
    EXPECT_EQ(KavrinAdSystem::providers[0]->gameObject().transform().parent(), &AdProvider::parent->transform());
    EXPECT_EQ(AdProvider::parent->name, "AdServiceRoot");

    KavrinAdSystem::resetForTests();
    // The order of this list becomes the order of the providers, and so the order in which the
    // rotation asks them.
    ServiceSettings::current().ads = {"applovin", "admob", "video"};
    KavrinAdSystem::initialize();
    ASSERT_EQ(KavrinAdSystem::providers.size(), 3u);
    EXPECT_EQ(KavrinAdSystem::providers[0]->serviceName, "KavrinAppLovin");
    EXPECT_EQ(KavrinAdSystem::providers[1]->serviceName, "KavrinAdMob");
    EXPECT_EQ(KavrinAdSystem::providers[2]->serviceName, "KavrinVideoAds");
}

TEST_F(AdsTest, AppLovinFollowsItsEventStrings) {
    using S = KavrinAppLovin::AdPreloadState;
    struct Case {
        S before;
        const char* message;
        S after;
        int closes;
    };
    // A load failure depends on the state before it. With an ad in the cache the state becomes
    // Unknown, because the message does not tell whether that ad is still there. Without one
    // nothing changes. HIDDENINTER is the close, and unknown or empty messages are ignored.
    const Case cases[] = {
        {S::HasCache, "DISPLAYEDINTER", S::NoCache, 0},
        {S::Unknown, "LOADEDINTER", S::HasCache, 0},
        {S::NoCache, "LOADINTERFAILED", S::NoCache, 0},
        {S::HasCache, "LOADINTERFAILED", S::Unknown, 0},
        {S::Unknown, "LOADINTERFAILED", S::Unknown, 0},
        {S::NoCache, "HIDDENINTER", S::NoCache, 1},
        {S::HasCache, "SOMETHINGELSE", S::HasCache, 0},
        {S::NoCache, "", S::NoCache, 0},
    };
    // Set before the provider is created, since it hands the key to the SDK while it is being set
    // up.
    ServiceSettings::current().appLovinSdkKey = "key-from-settings";
    auto* p = AdProvider::createInstance<KavrinAppLovin>();
    EXPECT_EQ(p->gameObject().name, "KavrinAppLovin");
    EXPECT_TRUE(p->sdk.keyGiven());
    Counter closed;
    AdProvider::adClosedEvent.add(&closed, &Counter::hit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // One provider and one counter serve all the cases, so closes are counted from zero and
        // preloads as a difference.
        closed.n = 0;
        const int preloads = p->sdk.preloadRequests();
        // Forced directly, so a case does not depend on where the previous message left the
        // provider.
        p->state = c.before;
        p->onSdkEvent(c.message);
        EXPECT_EQ(p->state, c.after);
        EXPECT_EQ(closed.n, c.closes);
        // The close asks for the next ad at once.
        EXPECT_EQ(p->sdk.preloadRequests() - preloads, c.closes);
    }
    AdProvider::adClosedEvent.removeOwner(&closed);
}

TEST_F(AdsTest, AppLovinAsksTheSdkAgainAfterALoadFailureWhileItHadAnAd) {
    auto* p = AdProvider::createInstance<KavrinAppLovin>();  // no key: the SDK loads nothing
    run(1.0f);
    p->state = KavrinAppLovin::AdPreloadState::HasCache;
    p->onSdkEvent("LOADINTERFAILED");
    // This call does more than read: in state Unknown it asks the SDK and keeps the answer, which
    // is why the state checked next is NoCache.
    EXPECT_FALSE(p->hasAdPreloaded());  // asked the SDK: it has none
    EXPECT_EQ(p->state, KavrinAppLovin::AdPreloadState::NoCache);
}

TEST_F(AdsTest, AnAppLovinAdRunsFromPreloadToCloseThroughTheSystem) {
    ServiceSettings::current().ads = {"applovin"};
    ServiceSettings::current().appLovinSdkKey = "k";
    ServiceSettings::current().appLovin.closeAfterSeconds = 1.0f;
    KavrinAdSystem::initialize();
    // Gives the SDK time to answer the first preload, since readiness arrives some time after
    // initialize.
    run(1.0f);
    ASSERT_TRUE(KavrinAdSystem::hasAdPreloaded());
    Counter closed;
    AdProvider::adClosedEvent.add(&closed, &Counter::hit);
    ASSERT_TRUE(KavrinAdSystem::show());
    EXPECT_TRUE(KavrinAdSystem::isAdCurrentlyShown());
    // The ad on screen has used up the cache, so nothing is ready until the next load finishes.
    EXPECT_FALSE(KavrinAdSystem::hasAdPreloaded());
    // Just past the one second after which the network closes the ad.
    run(1.1f);
    EXPECT_EQ(closed.n, 1);
    EXPECT_FALSE(KavrinAdSystem::isAdCurrentlyShown());
    run(1.0f);
    EXPECT_TRUE(KavrinAdSystem::hasAdPreloaded());  // the next one was preloaded
    AdProvider::adClosedEvent.removeOwner(&closed);
}

TEST_F(AdsTest, TwoCloseReportsForOneAdMobAdCloseItOnce) {
    ServiceSettings::current().adMobAndroidAdUnitId = "unit";
    // Makes the network report the close of a single ad twice.
    ServiceSettings::current().adMob.closeReports = 2;
    ServiceSettings::current().adMob.closeAfterSeconds = 0.5f;
    auto* p = AdProvider::createInstance<KavrinAdMob>();
    KavrinAdSystem::initializeWith({p});
    run(1.0f);
    ASSERT_TRUE(p->hasAdPreloaded());
    Counter closed;
    AdProvider::adClosedEvent.add(&closed, &Counter::hit);
    // Creating the provider has already made requests, so only those after this point count.
    const int requests = p->sdk.requests();
    KavrinAdSystem::show();
    // This flag is what makes the close happen once: the first report clears it, and a later one
    // finds it false and does nothing.
    EXPECT_TRUE(p->isAdMobAdShowing);
    run(1.0f);
    EXPECT_EQ(closed.n, 1);
    EXPECT_FALSE(p->isAdMobAdShowing);
    // One new request for the one accepted close. Acting on both reports would have asked for two
    // ads.
    EXPECT_EQ(p->sdk.requests() - requests, 1);
    // A stray close with no ad up is ignored too.
    p->onClose();
    EXPECT_EQ(closed.n, 1);
    AdProvider::adClosedEvent.removeOwner(&closed);
}

TEST_F(AdsTest, AVideoAdClosesWhateverItsResult) {
    // The game waits for the close, not for a good result. If a failed video did not report one,
    // the sound would stay off.
    for (const char* result : {"finished", "skipped", "failed"}) {
        SCOPED_TRACE(result);
        KavrinAdSystem::resetForTests();
        ServiceSettings::current().video.result = result;
        ServiceSettings::current().video.closeAfterSeconds = 0.2f;
        auto* p = AdProvider::createInstance<KavrinVideoAds>();
        KavrinAdSystem::initializeWith({p});
        Counter closed;
        AdProvider::adClosedEvent.add(&closed, &Counter::hit);
        // No time is run first, so this provider has to be ready as soon as it is created.
        ASSERT_TRUE(KavrinAdSystem::show());
        run(0.5f);
        EXPECT_EQ(closed.n, 1);
        AdProvider::adClosedEvent.removeOwner(&closed);
    }
}

TEST_F(AdsTest, AnAdSilencesTheGameAndLeavesThePlayersSwitchesUnsaved) {
    struct Case {
        bool sfx, music;
    };
    // All four pairs are needed: a switch that the player had already turned off must still be off
    // after the ad, and not simply be turned on with the other.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "sfx " << c.sfx << " music " << c.music);
        KavrinAdSystem::resetForTests();
        audio->setSoundMuted(c.sfx);
        audio->setMusicMuted(c.music);
        auto* p = AdProvider::createInstance<StubProvider>();
        p->ready = true;
        KavrinAdSystem::initializeWith({p});
        // Forgets the saves made while setting the switches above, so the counts below cover only
        // the ad.
        saved.clear();
        KavrinAdSystem::show();
        EXPECT_TRUE(audio->isSoundMuted());
        EXPECT_TRUE(audio->isMusicMuted());
        // The player's own values are remembered before the muting. For sfx off and music on, the
        // close has to bring back exactly that pair.
        EXPECT_EQ(KavrinAdSystem::sfxMutedOriginal, c.sfx);
        EXPECT_EQ(KavrinAdSystem::musicMutedOriginal, c.music);
        // A quit now would find the record as the player left it: nothing was written.
        EXPECT_EQ(savesOf(AudioManager::SETTINGS_SAVE_KEY), 0);
        // Restoring must not write the settings either, since the player changed nothing.
        p->signalClose();
        EXPECT_EQ(audio->isSoundMuted(), c.sfx);
        EXPECT_EQ(audio->isMusicMuted(), c.music);
        EXPECT_EQ(savesOf(AudioManager::SETTINGS_SAVE_KEY), 0);
    }
}

TEST_F(AdsTest, AClosedStateChangeEndsTheSilenceWhenTheNetworkNeverReportsTheClose) {
    auto* p = AdProvider::createInstance<StubProvider>();
    p->ready = true;
    KavrinAdSystem::initializeWith({p});
    KavrinAdSystem::show();
    ASSERT_TRUE(audio->isSoundMuted());
    // The stub never signals its close here. The finished state change takes its place, restores
    // the sound and clears the shown mark, so that the game does not stay silent.
    EventManager::TriggerEvent(KavrinEvent::StateChangeComplete);
    EXPECT_FALSE(audio->isSoundMuted());
    EXPECT_FALSE(KavrinAdSystem::isAdCurrentlyShown());
    // A second open while one is marked shown does not overwrite the remembered switches.
    KavrinAdSystem::show();
    audio->setSoundMuted(false);
    KavrinAdSystem::adShown();
    EXPECT_FALSE(KavrinAdSystem::sfxMutedOriginal);
}

TEST_F(AdsTest, TheTestAdvertShowsItsDialogForTwelveSecondsWithItsTexts) {
    auto* fake = AdProvider::createInstance<FakeAdService>();
    EXPECT_EQ(fake->gameObject().name, "KavrinTestAd");
    EXPECT_TRUE(fake->hasAdPreloaded());
    KavrinAdSystem::initializeWith({fake});
    Counter closed;
    AdProvider::adClosedEvent.add(&closed, &Counter::hit);
    KavrinAdSystem::show();
    ASSERT_NE(fake->dialog(), nullptr);
    ASSERT_NE(fake->dialog()->view(), nullptr);
    EXPECT_EQ(fake->dialog()->view()->title(), "THIS IS AN ADVERT");
    EXPECT_EQ(fake->dialog()->view()->description(), "Pretend you're watching a video for a few seconds...");
    // The opening text is part of the set, because the dialog may still show it during the first
    // steps of the loop below.
    const std::set<std::string> texts = {"Pretend you're watching a video for a few seconds...",
                                         "Buy our latest product...",
                                         "... tons of fun!..",
                                         "... with megalomanic power-burst-ups!",
                                         "... and invite your friends to build galaxies of ultrawarfare!",
                                         "Imagine this ad has hard-hitting content."};
    // Covers 11.8 of the twelve seconds. At each step the ad must still be open and show one of
    // its known texts.
    for (float t = 0; t < 11.8f; t += 0.02f) {
        step();
        ASSERT_EQ(closed.n, 0) << "closed early at " << t;
        ASSERT_NE(fake->dialog(), nullptr);
        EXPECT_TRUE(texts.count(fake->dialog()->view()->description())) << fake->dialog()->view()->description();
    }
    // Compared as sets, so the order of the texts and repeats do not matter.
    EXPECT_EQ(std::set<std::string>(fake->nonsenseAdTexts.begin(), fake->nonsenseAdTexts.end()), texts);
    // 11.8 + 0.4 is 12.2 seconds, past the end of the advert.
    run(0.4f);
    EXPECT_EQ(closed.n, 1);
    // The dialog is gone after the close, so it has to be asked for again each time and not kept.
    EXPECT_EQ(fake->dialog(), nullptr);
    EXPECT_FALSE(audio->isSoundMuted());
    AdProvider::adClosedEvent.removeOwner(&closed);
}

TEST_F(AdsTest, CancellingTheTestAdvertClosesItAtOnce) {
    auto* fake = AdProvider::createInstance<FakeAdService>();
    KavrinAdSystem::initializeWith({fake});
    Counter closed;
    AdProvider::adClosedEvent.add(&closed, &Counter::hit);
    KavrinAdSystem::show();
    run(1.0f);
    fake->dialog()->onCancel();
    // The close is reported from within onCancel, before any further step has run.
    EXPECT_EQ(closed.n, 1);
    run(0.1f);
    // The advert's timed sequence must end too, or it would go on changing texts and close a
    // second time later.
    EXPECT_FALSE(fake->running());
    AdProvider::adClosedEvent.removeOwner(&closed);
}

TEST_F(AdsTest, DoublingTheCoinsPaysOnTheCloseOfItsOwnAdOnly) {
    auto* stub = AdProvider::createInstance<StubProvider>();
    KavrinAdSystem::initializeWith({stub});
    GameResultSet& r = Scoring::gameResults();
    r.coins = 40;
    auto* button = engine::world().createObject("Double")->addComponent<DoubleCoinsWithAd>();
    // Enabling and disabling are called by hand, so the button looks for a ready ad exactly when
    // the test wants it to.
    button->onDisable();
    // No ad ready: the disabled look, and a press subscribes nothing.
    button->onEnable();
    EXPECT_FALSE(button->isActive());
    button->UI_doubleCoinsWithAd();
    stub->signalClose();  // an unrelated ad
    EXPECT_FALSE(r.coinsDoubledWithAd);

    stub->ready = true;
    // Readiness is looked up when the button is enabled. Making the stub ready does not change the
    // button by itself.
    button->onEnable();
    ASSERT_TRUE(button->isActive());
    Counter changed;
    r.resultUpdatedEvent.add(&changed, &Counter::hit);
    button->UI_doubleCoinsWithAd();
    // Inactive from the press on, so a second press cannot ask for another ad while this one is
    // up.
    EXPECT_FALSE(button->isActive());
    EXPECT_EQ(stub->shown, 1);
    stub->signalClose();
    EXPECT_TRUE(r.coinsDoubledWithAd);
    // The run's 40 coins count twice, 2 x 40, and listeners hear of it once. Nothing is paid
    // before the close.
    EXPECT_EQ(r.TotalCoins(), 80);
    EXPECT_EQ(changed.n, 1);
    stub->signalClose();  // a later ad pays nothing more
    EXPECT_EQ(changed.n, 1);
    button->onEnable();
    EXPECT_FALSE(button->isActive());  // doubled once per run
    r.resultUpdatedEvent.removeOwner(&changed);
}

TEST_F(AdsTest, TheOfferShowsOnEveryThirdQualifyingShowingAndPaysOnce) {
    auto* stub = AdProvider::createInstance<StubProvider>();
    stub->ready = true;
    KavrinAdSystem::initializeWith({stub});
    engine::GameObject* logo = engine::world().createObject("Logo");
    engine::GameObject* offerObject = engine::world().createObject("Offer");
    auto* offer = engine::world().createObject("Menu")->addComponent<OfferEarnCoins>();
    offer->logo = logo;
    offer->offer = offerObject;
    std::vector<bool> shownAt;
    for (int showing = 0; showing < 7; ++showing) {
        // Games start before showings 0..5; the menu is shown once more without one.
        OfferEarnCoins::gameStartedSinceLast = showing < 6;
        offer->onEnable();
        shownAt.push_back(offerObject->activeSelf());
        // Logo and offer share one place on the menu, so exactly one of them is visible.
        EXPECT_NE(offerObject->activeSelf(), logo->activeSelf());
    }
    // Only showings after a started game count. Showings 0 and 1 bring the count to two, 2 shows
    // the offer and the count starts again, 3 and 4 count and 5 shows it. Showing 6 had no game
    // before it, so it shows the logo.
    EXPECT_EQ(shownAt, (std::vector<bool>{false, false, true, false, false, true, false}));

    OfferEarnCoins::gameStartedSinceLast = true;
    // Two showings already counted, so the next one is the third and brings the offer.
    offer->activationCount = 2;
    offer->onEnable();
    ASSERT_TRUE(offerObject->activeSelf());
    const int64_t before = PlayerSave::coins();
    offer->UI_watchAd();
    offer->UI_watchAd();  // pressed again before the ad closes
    // The second press is ignored while the first is waiting for its ad.
    EXPECT_EQ(stub->shown, 1);
    stub->signalClose();
    // A second close with nothing waiting must not pay again, which the difference in coins below
    // would show.
    stub->signalClose();
    const int64_t paid = PlayerSave::coins() - before;
    EXPECT_EQ(paid, offer->lastReward());
    EXPECT_GE(paid, OfferEarnCoins::MIN_COINS);
    // The upper limit is exclusive: a reward stays below MAX_COINS, while MIN_COINS itself can be
    // paid.
    EXPECT_LT(paid, OfferEarnCoins::MAX_COINS);
    EXPECT_EQ(shownNoteTitle(), "REWARD");
    EXPECT_FALSE(offerObject->activeSelf());
    EXPECT_TRUE(logo->activeSelf());
}

TEST_F(AdsTest, TheOffersRewardStaysWithinItsRange) {
    auto* stub = AdProvider::createInstance<StubProvider>();
    stub->ready = true;
    KavrinAdSystem::initializeWith({stub});
    auto* offer = engine::world().createObject("Menu")->addComponent<OfferEarnCoins>();
    // Both start outside the range in the opposite direction, so the first reward replaces them.
    int lo = 1000, hi = 0;
    for (int i = 0; i < 400; ++i) {
        // The press before left this set, and a press while it is set is ignored.
        offer->clicked = false;
        offer->UI_watchAd();
        stub->signalClose();
        lo = std::min(lo, offer->lastReward());
        hi = std::max(hi, offer->lastReward());
    }
    EXPECT_GE(lo, 100);
    EXPECT_LE(hi, 499);
    // With an even draw each of the 400 rewards misses 100 to 149 with a chance of 0.875. That all
    // of them do is so unlikely that the check does not fail by chance.
    EXPECT_LT(lo, 150);  // the range is used, not one value
    EXPECT_GT(hi, 450);
}

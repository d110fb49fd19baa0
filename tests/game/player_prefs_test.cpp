// The save data: key names and value types, the per-gun keys addressed by the selected gun,
// defaults from memory, and the recovery from a stored gun that names none.
#include <set>
#include <string>

#include "engine/core/log.h"
#include "game/core/player_prefs_manager.h"
#include "tests/game/weapon_fixture.h"

namespace {

using Prefs = PlayerPrefsManager::EnumPlayerPrefs;

// The tests run the save component against a rig of five guns and look at both ends of a transfer:
// the ScriptGlobal values and gun stats on one side, the key-value store on the other. A write
// test changes a global or a stat, calls SetPlayerPrefValue and inspects the store directly; a
// read test fills the store and calls a getter. The suffix of a per-gun key comes from
// ScriptGlobal::g_SelectedGun, so a test has to set that before the call.
class PlayerPrefsTest : public WeaponFixture {
 protected:
  void SetUp() override {
    WeaponFixture::SetUp();
    BuildRig(5);
    prefs = world.addComponent<PlayerPrefsManager>(*world.createObject("Prefs"));
  }
  // Every stored key, for "nothing else was written".
  std::set<std::string> Keys(std::initializer_list<const char*> candidates) const {
    std::set<std::string> found;
    for (const char* k : candidates) {
      // -1 stands for the bare name and 0 to 5 for the suffixes: "Damage" is tried as Damage,
      // Damage0 and so on up to Damage5. Going one past gun 4 catches a write that overshoots.
      for (int i = -1; i < 6; ++i) {
        std::string key = i < 0 ? std::string(k) : k + std::to_string(i);
        if (store->hasKey(key)) found.insert(key);
      }
    }
    return found;
  }
  bool IsInt(const std::string& key) const {
    auto v = store->find(key);
    return v && std::holds_alternative<int>(*v);
  }
  bool IsFloat(const std::string& key) const {
    auto v = store->find(key);
    return v && std::holds_alternative<float>(*v);
  }

  PlayerPrefsManager* prefs = nullptr;
};

TEST_F(PlayerPrefsTest, AnEmptyStoreLoadsTheStartValues) {
  // A recognisable value is put in first, so a load that overwrote the stat for an absent key
  // would show at the end.
  Gun(0).Damage.u_Current = 7.5f;
  prefs->GetAllPlayerPrefs();
  EXPECT_EQ(ScriptGlobal::g_UserCash, 16777215);
  EXPECT_EQ(ScriptGlobal::g_availableRockets, 3);
  EXPECT_EQ(ScriptGlobal::g_availableHealthKits, 3);
  EXPECT_EQ(ScriptGlobal::g_availableAirSupports, 3);
  EXPECT_EQ(ScriptGlobal::g_PlayerRank, 0);
  EXPECT_EQ(ScriptGlobal::g_SelectedGun, 0);
  EXPECT_EQ(ScriptGlobal::gToggleOn, 0);
  EXPECT_FLOAT_EQ(ScriptGlobal::g_SoundValue, 1.0f);
  EXPECT_FLOAT_EQ(ScriptGlobal::g_MusicVolume, 1.0f);
  EXPECT_EQ(ScriptGlobal::g_UnlockedGuns, (std::array<int, 5>{1, 0, 0, 0, 0}));
  EXPECT_EQ(ScriptGlobal::g_UnlockedEnvironments, (std::array<int, 3>{1, 0, 0}));
  EXPECT_EQ(ScriptGlobal::g_LevelsUnlockedEnvironment, (std::array<int, 3>{0, 0, 0}));
  // An absent per-gun key keeps the authored stat.
  EXPECT_FLOAT_EQ(Gun(0).Damage.u_Current, 7.5f);
}

TEST_F(PlayerPrefsTest, EveryValueIsWrittenUnderItsExactKeyWithItsOwnType) {
  // The last gun is used, so the per-gun rows end in 4. GunsUnlocked4, EnvironmentsUnLocked2 and
  // EnvirLevelsUnlocked2 carry array indices instead: they are the last elements of arrays of
  // five, three and three, which a loop that stops short would miss.
  ScriptGlobal::g_SelectedGun = 4;
  struct Row {
    Prefs d;
    const char* key;
    bool isFloat;
  };
  const Row rows[] = {
      {Prefs::AvailableAS, "AvailableAS", false},     {Prefs::AvailableR, "AvailableR", false},
      {Prefs::AvailableHK, "AvailableHK", false},     {Prefs::GunsUnlocked, "GunsUnlocked4", false},
      {Prefs::PlayerCash, "PlayerCash", false},       {Prefs::PlayerRank, "PlayerRank", false},
      {Prefs::EnvironmentsUnLocked, "EnvironmentsUnLocked2", false},
      {Prefs::LeftHand, "LeftHand", false},           {Prefs::magU, "magU4", false},
      {Prefs::MagzineSize, "MagzineSize4", true},     {Prefs::Range, "Range4", true},
      {Prefs::rangeU, "rangeU4", false},              {Prefs::FireRate, "FireRate4", true},
      {Prefs::frU, "frU4", false},                    {Prefs::Zoom, "Zoom4", true},
      {Prefs::zoomU, "zoomU4", false},                {Prefs::Damage, "Damage4", true},
      {Prefs::damU, "damU4", false},                  {Prefs::EnvirLevelsUnlocked, "EnvirLevelsUnlocked2", false},
      {Prefs::SoundVol, "SoundVol", true},            {Prefs::MusicVol, "MusicVol", true},
      {Prefs::LastSelectedGun, "LastSelectedGun", false},
  };
  for (const Row& r : rows) {
    prefs->SetPlayerPrefValue(r.d);
    EXPECT_TRUE(r.isFloat ? IsFloat(r.key) : IsInt(r.key)) << r.key;
  }
}

TEST_F(PlayerPrefsTest, UpgradingGun3sDamageWritesOnlyItsTwoKeys) {
  ScriptGlobal::g_SelectedGun = 3;
  Gun(3).Damage.u_Current = 12.5f;
  Gun(3).Damage.u = 2;
  prefs->SetPlayerPrefValue(Prefs::Damage);
  prefs->SetPlayerPrefValue(Prefs::damU);
  // Ten names in seven forms make 70 possible keys, and exactly two of them may exist. u_Current
  // and u are saved by separate calls, so an upgrade needs both.
  EXPECT_EQ(Keys({"Damage", "damU", "magU", "MagzineSize", "Range", "rangeU", "FireRate", "frU", "Zoom", "zoomU"}),
            (std::set<std::string>{"Damage3", "damU3"}));
  EXPECT_TRUE(IsFloat("Damage3"));
  EXPECT_FLOAT_EQ(store->getFloat("Damage3", 0.0f), 12.5f);
  EXPECT_TRUE(IsInt("damU3"));
  EXPECT_EQ(store->getInt("damU3", 0), 2);
}

TEST_F(PlayerPrefsTest, BuyingWritesAllFiveOwnedGunKeys) {
  ScriptGlobal::g_UnlockedGuns[2] = 1;
  prefs->SetPlayerPrefValue(Prefs::GunsUnlocked);
  for (int i = 0; i < 5; ++i) {
    // The default of -1 tells a missing key from a stored 0. With gun 2 bought the expected row is
    // 1, 0, 1, 0, 0.
    EXPECT_EQ(store->getInt("GunsUnlocked" + std::to_string(i), -1), i == 0 || i == 2 ? 1 : 0) << i;
  }
}

TEST_F(PlayerPrefsTest, PerGunReadersAddressTheSelectedGunOnly) {
  store->setFloat("MagzineSize2", 45.0f);
  store->setInt("magU2", 1);
  store->setFloat("FireRate2", 0.05f);
  store->setInt("frU2", 3);
  store->setFloat("Range2", 250.0f);
  store->setFloat("Zoom2", 30.0f);
  store->setFloat("Damage2", 40.0f);
  store->setInt("damU2", 2);
  ScriptGlobal::g_SelectedGun = 2;
  prefs->GetGunStats();
  const Weapon& g = Gun(2);
  EXPECT_FLOAT_EQ(g.Magzine.u_Current, 45.0f);
  EXPECT_EQ(g.Magzine.u, 1);
  EXPECT_FLOAT_EQ(g.FireRate.u_Current, 0.05f);
  EXPECT_EQ(g.FireRate.u, 3);
  EXPECT_FLOAT_EQ(g.Range.u_Current, 250.0f);
  EXPECT_EQ(g.Range.u, 0);  // absent: as authored
  EXPECT_FLOAT_EQ(g.Zoom.u_Current, 30.0f);
  EXPECT_FLOAT_EQ(g.Damage.u_Current, 40.0f);
  EXPECT_EQ(g.Damage.u, 2);
  EXPECT_FLOAT_EQ(Gun(0).Magzine.u_Current, 30.0f);
  // A value stored with another type or spelling reads as absent.
  store->setInt("Damage1", 99);
  // The manager's own key has a capital L, EnvironmentsUnLocked1, so this is a different key and
  // environment 1 stays at 0.
  store->setFloat("EnvironmentsUnlocked1", 1.0f);
  ScriptGlobal::g_SelectedGun = 1;
  prefs->GetDamage();
  prefs->GetUnlockedEnvironments();
  EXPECT_FLOAT_EQ(Gun(1).Damage.u_Current, 10.0f);
  EXPECT_EQ(ScriptGlobal::g_UnlockedEnvironments[1], 0);
}

TEST_F(PlayerPrefsTest, AStoredGunThatNamesNoGunFallsBackToGunZero) {
  for (int stored : {5, -1, 1000}) {
    store->setInt("LastSelectedGun", stored);
    // A fresh capture for each round keeps a message logged for 5 from satisfying the check for -1
    // or 1000.
    engine::LogCapture log;
    prefs->GetLastSelectedGun();
    EXPECT_EQ(ScriptGlobal::g_SelectedGun, 0) << stored;
    EXPECT_TRUE(log.contains("gun 0 is used")) << stored;
  }
  store->setInt("LastSelectedGun", 4);
  prefs->GetLastSelectedGun();
  EXPECT_EQ(ScriptGlobal::g_SelectedGun, 4);
  // A gun number set out of range by other means reads and writes nothing, and selects nothing.
  ScriptGlobal::g_SelectedGun = 7;
  prefs->SetPlayerPrefValue(Prefs::Damage);
  prefs->GetDamage();
  EXPECT_FALSE(store->hasKey("Damage7"));
  Activate();
  frame();
  manager->SelectWeapon(7);
  // The store still holds gun 4, and that is the selected weapon afterwards, although both
  // g_SelectedGun and the call asked for 7.
  EXPECT_EQ(manager->m_SelecedWeapon.get(), &Gun(4));
}

}  // namespace

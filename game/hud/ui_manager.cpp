/*
 * Publishes the interface references to the type registry by name and gives access to the shared
 * instance. Callers have to check both Instance() and the reference they take from it for null, as
 * GameManager::update does for the hit indicator.
 */
#include "game/hud/ui_manager.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/singleton.h"

engine::Ref<UIManager> UIManager::instance;

REDOUBT_COMPONENT(UIManager) {
  t.field("m_Canvas", &UIManager::m_Canvas);
  t.field("m_CrossHair", &UIManager::m_CrossHair);
  t.field("m_CrossHairRef", &UIManager::m_CrossHairRef);
  t.field("m_TouchCamRotateArea", &UIManager::m_TouchCamRotateArea);
  t.field("m_TouchJoystickArea", &UIManager::m_TouchJoystickArea);
  t.field("m_JoyStickNob", &UIManager::m_JoyStickNob);
  t.field("m_ZoomSldR", &UIManager::m_ZoomSldR);
  t.field("m_ZoomSldL", &UIManager::m_ZoomSldL);
  t.field("m_PlayerBulletHitInd", &UIManager::m_PlayerBulletHitInd);
  t.field("m_imgJeep", &UIManager::m_imgJeep);
  t.field("m_imgTank", &UIManager::m_imgTank);
  t.field("m_imgBomber", &UIManager::m_imgBomber);
  t.field("m_btnFireL", &UIManager::m_btnFireL);
  t.field("m_btnFireR", &UIManager::m_btnFireR);
}

// The static reference is handed to the helper, so the cache it works on is this class's own.
UIManager* UIManager::Instance() { return CachedInstance(instance); }

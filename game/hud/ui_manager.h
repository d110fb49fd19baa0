#pragma once
// The registry of the in-game interface objects that components other than the menus need:
// the crosshair, the touch areas, the zoom sliders, the fire buttons, the hit-direction
// indicator and the templates of the hostiles' health bars. No behaviour of its own.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class UIManager : public engine::Component {
 public:
  engine::ObjectRef m_Canvas;
  engine::ObjectRef m_CrossHair;
  engine::ObjectRef m_CrossHairRef;
  engine::ObjectRef m_TouchCamRotateArea;
  engine::ObjectRef m_TouchJoystickArea;
  engine::ObjectRef m_JoyStickNob;
  engine::ObjectRef m_ZoomSldR;
  engine::ObjectRef m_ZoomSldL;
  engine::ObjectRef m_PlayerBulletHitInd;
  engine::ObjectRef m_imgJeep;
  engine::ObjectRef m_imgTank;
  engine::ObjectRef m_imgBomber;
  engine::ObjectRef m_btnFireL;
  engine::ObjectRef m_btnFireR;

  // The cached instance, looked up in the loaded scenes when none is cached or it is gone.
  static UIManager* Instance();

 private:
  static engine::Ref<UIManager> instance;
};

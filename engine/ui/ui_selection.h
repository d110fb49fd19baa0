#pragma once
// The selected control: the one widget that holds the input focus, shown in its selected look.
// A press on a button selects it; code can select any widget (or none). A removed widget is no
// longer selected.
namespace engine {

class RectWidget;

void setSelectedControl(RectWidget* widget);
RectWidget* selectedControl();

}  // namespace engine

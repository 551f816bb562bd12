/*
 * Adds the UI behaviours to the registry, each under a string that equals its class name, odd
 * spellings included; a further behaviour needs its own include and add call here.
 */
#include "ui/register_ui.h"

#include "platform/registry.h"
#include "ui/ChangeSize.h"
#include "ui/MoreGame.h"
#include "ui/MyCanvas.h"
#include "ui/TextSpacing.h"
#include "ui/TextTool.h"
#include "ui/animation_triggers.h"

namespace game {

void register_ui(rt::Registry& registry) {
    registry.add<MyCanvas>("MyCanvas");
    registry.add<TextTool>("TextTool");
    registry.add<ChangeSize>("ChangeSize");
    registry.add<TextSpacing>("TextSpacing");
    registry.add<PlayAnimition>("PlayAnimition");
    registry.add<playChangeTran>("playChangeTran");
    registry.add<Playanmi>("Playanmi");
    registry.add<MoreGame>("MoreGame");
}

}  // namespace game

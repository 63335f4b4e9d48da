/*
 * Copies settings BackStyle1 to BackStyle5 onto the source list's item looks; each setter repaints
 * through ListItemLooks.
 */
#include "ui/list_styles.h"

#include "core/settings_store.h"
#include "ui/list_item_looks.h"
#include "ui/source_list_view.h"

namespace kasaneru::ui {

void ApplyListStyles(const SettingsStore& settings, SourceListView& sourceList) {
    ListItemLooks& looks = sourceList.itemLooks();
    looks.setGridLines(settings.read(settings::BackStyle1));
    looks.setHotTracking(settings.read(settings::BackStyle2));
    ListItemLooks::HotTrackStyles styles;
    styles.setFlag(ListItemLooks::HandPoint, settings.read(settings::BackStyle3));
    styles.setFlag(ListItemLooks::UnderlineCold, settings.read(settings::BackStyle4));
    styles.setFlag(ListItemLooks::UnderlineHot, settings.read(settings::BackStyle5));
    // With all three hot-track flags off the call is skipped, so styles set earlier stay in force
    // instead of being cleared.
    if (styles != ListItemLooks::HotTrackStyles()) {
        looks.setHotTrackStyles(styles);
    }
}

}  // namespace kasaneru::ui

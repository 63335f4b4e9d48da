#pragma once

namespace kasaneru {
class SettingsStore;
}

namespace kasaneru::ui {

class SourceListView;

// The looks of the source list from settings BackStyle1 … BackStyle5: grid lines, hot tracking,
// and the hot-track looks (pointing hand, underlined cold rows, underlined hot row). The looks
// become the set of those whose flags are on; with all three off the set stays as it was. The
// destination list keeps its own. A flag stored with the wrong type raises SettingsError.
void ApplyListStyles(const SettingsStore& settings, SourceListView& sourceList);

}  // namespace kasaneru::ui

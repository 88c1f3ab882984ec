/*
 * Copies the texts of fixed ranges of string ids into buffers when constructed, and answers later
 * lookups from them. An id outside the ranges goes on to the string table at each call. Capacities
 * come from the range table alone, so asking for one needs no instance.
 */
#include "platform/UiTexts.h"

#include <array>

#include "platform/QtText.h"
#include "resources/Resources.h"

namespace tb {

namespace {

// Both ends belong to the range: {40050, 40053, 9} covers four ids. Ranges must not overlap,
// because a capacity query takes the first match while loading would keep the text of the last.
struct Range {
    int first, last, capacity;
};

// Buffer sizes by string id.
constexpr std::array kRanges{
    Range{1, 1, 100}, Range{3, 3, 100},
    Range{40050, 40053, 9}, Range{40071, 40071, 9}, Range{40099, 40100, 9}, Range{40149, 40149, 9},
    Range{40179, 40179, 9}, Range{40196, 40196, 9},
    Range{40150, 40150, 10},
    Range{40070, 40070, 14}, Range{40204, 40206, 14},
    Range{40041, 40042, 19}, Range{40054, 40058, 19}, Range{40082, 40086, 19}, Range{40088, 40091, 19},
    Range{40093, 40097, 19}, Range{40101, 40105, 19}, Range{40109, 40126, 19}, Range{40133, 40136, 19},
    Range{40147, 40148, 19}, Range{40151, 40152, 19}, Range{40155, 40158, 19}, Range{40161, 40162, 19},
    Range{40165, 40170, 19}, Range{40177, 40177, 19}, Range{40183, 40186, 19}, Range{40198, 40199, 19},
    Range{40202, 40202, 19},
    Range{40200, 40200, 24},
    Range{40062, 40069, 29}, Range{40079, 40080, 29}, Range{40087, 40087, 29}, Range{40092, 40092, 29},
    Range{40106, 40106, 29}, Range{40127, 40132, 29}, Range{40137, 40146, 29}, Range{40153, 40154, 29},
    Range{40159, 40160, 29}, Range{40163, 40164, 29}, Range{40178, 40178, 29}, Range{40187, 40191, 29},
    Range{40193, 40195, 29},
    Range{40201, 40201, 39},
    Range{40180, 40182, 49},
    Range{40031, 40031, 99}, Range{40035, 40040, 99}, Range{40043, 40049, 99}, Range{40059, 40061, 99},
    Range{40072, 40075, 99}, Range{40077, 40078, 99}, Range{40081, 40081, 99}, Range{40098, 40098, 99},
    Range{40107, 40108, 99}, Range{40171, 40176, 99}, Range{40203, 40203, 99},
    Range{40197, 40197, 199},
};

} // namespace

int UiTexts::capacity(int id)
{
    // The ranges are grouped by capacity and not sorted by id, so the search cannot stop early. Id
    // 40052 gives 9; 40076 lies between two ranges and gives 0.
    for (const Range& r : kRanges)
        if (id >= r.first && id <= r.last)
            return r.capacity;
    return 0;
}

UiTexts::UiTexts()
{
    for (const Range& r : kRanges)
        for (int id = r.first; id <= r.last; ++id)
            buffers_[id] = res::bufferText(id, std::size_t(r.capacity));
}

// For a buffered id the view points into this object's own string, so it must not outlive the
// UiTexts. The buffers do not change after construction, which keeps earlier views valid until
// then.
std::u16string_view UiTexts::text(int id) const
{
    const auto it = buffers_.find(id);
    return it != buffers_.end() ? std::u16string_view(it->second) : res::text(id);
}

QString UiTexts::qtext(int id) const
{
    // The QString holds its own copy of the characters, so unlike the view it may be kept.
    return toQString(text(id));
}

} // namespace tb

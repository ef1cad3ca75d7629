#include "world_snapshot.h"

#include <cstdio>
#include <initializer_list>
#include <iterator>

#include "same_bits.h"
#include "world/world.h"

namespace {
struct NamedColumn {
    const char* name;
    kestrum::Column* column;
};

const NamedColumn world_columns[] = {
    {"px", &kestrum::px},           {"py", &kestrum::py},           {"pz", &kestrum::pz},
    {"wybuchx", &kestrum::wybuchx}, {"wybuchy", &kestrum::wybuchy}, {"wybuchz", &kestrum::wybuchz},
    {"wybuchf", &kestrum::wybuchf}, {"wybuchr", &kestrum::wybuchr}, {"wybucht", &kestrum::wybucht},
    {"partx", &kestrum::partx},     {"party", &kestrum::party},     {"partz", &kestrum::partz},
    {"partr", &kestrum::partr},
};

const char* const scalar_names[] = {"physics_numb", "explo_numb", "part_numb",
                                    "gravm",        "gravdir",    "gravf"};

void print_value(std::ostream& out, std::uint64_t b) {
    char text[48];
    std::snprintf(text, sizeof text, " %a", from_bits(b));
    out << text;
}
} // namespace

void WorldSnapshot::set(const kestrum::Column& column, std::size_t row, double value) {
    for (std::size_t c = 0; c < std::size(world_columns); ++c) {
        if (world_columns[c].column == &column) columns.at(c).at(row) = bits_of(value);
    }
}

WorldSnapshot take_snapshot() {
    WorldSnapshot s;
    for (const NamedColumn& c : world_columns) {
        std::vector<std::uint64_t> values;
        for (std::size_t r = 0; r < c.column->size(); ++r) values.push_back(bits_of(c.column->data()[r]));
        s.columns.push_back(values);
    }
    using namespace kestrum;
    for (double v : {physics_numb, explo_numb, part_numb, gravm, gravdir, gravf}) {
        s.scalars.push_back(bits_of(v));
    }
    return s;
}

std::ostream& operator<<(std::ostream& out, const WorldSnapshot& snapshot) {
    for (std::size_t c = 0; c < snapshot.columns.size(); ++c) {
        out << "\n  " << world_columns[c].name << ":";
        for (std::uint64_t b : snapshot.columns[c]) print_value(out, b);
    }
    for (std::size_t s = 0; s < snapshot.scalars.size(); ++s) {
        out << "\n  " << scalar_names[s] << ":";
        print_value(out, snapshot.scalars[s]);
    }
    return out;
}

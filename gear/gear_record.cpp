/*
 * Writes gear pieces and affixes as JSON trees or as compact text, and reads both forms back. The
 * tree side looks members up by name through Reader, so their order is free and a failure carries
 * a reason. The text side is a matched pair: AppendPieceText writes one fixed sequence, and
 * ReadPiece and ReadAffix accept that sequence byte for byte through Cursor, so a changed name,
 * order or separator has to change in both. A stat table that equals the item's own is dropped
 * from the text; reading marks it as coming from the item, and FillTablesFromItem must then run
 * before its levels are used.
 */
#include "gear/gear_record.h"

#include "engine/save/json_writer.h"

#include <charconv>
#include <cmath>
#include <set>
#include <fmt/format.h>
#include <iterator>
#include <tuple>

namespace Duskreach::Gear {

namespace {

// Holds references only, so the value and the reason text must outlive it. Each typed read returns
// false at the first problem and leaves the cause in why, which lets callers chain reads with ||
// and stop at the one that failed.
struct Reader {
    const Engine::Json& json;
    std::string& why;

    const Engine::Json* Member(const char* name) {
        const auto it = json.find(name);
        if (it == json.end()) {
            why = std::string(name) + " is missing";
            return nullptr;
        }
        return &*it;
    }
    bool Bool(const char* name, bool& out) {
        const Engine::Json* v = Member(name);
        if (!v) return false;
        if (!v->is_boolean()) return Fail(name, "is not true or false");
        out = v->get<bool>();
        return true;
    }
    bool Number(const char* name, float& out) {
        const Engine::Json* v = Member(name);
        if (!v) return false;
        if (!v->is_number()) return Fail(name, "is not a number");
        const double d = v->get<double>();
        // The bound lies just under the largest float, about 3.4e38, so the narrowing below cannot
        // overflow: 1e39 is a finite double but has no finite float.
        if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return Fail(name, "is not a finite number");
        out = static_cast<float>(d);
        return true;
    }
    bool Integer(const char* name, int& out, long long low, long long high) {
        const Engine::Json* v = Member(name);
        if (!v) return false;
        if (!v->is_number_integer()) return Fail(name, "is not a whole number");
        // An unsigned value above the bound is replaced by high + 1 before the signed read, which
        // could otherwise wrap. With high at 1000000, 18446744073709551615 would turn into -1;
        // here it becomes 1000001 and fails the range check. The bound itself must therefore be
        // non-negative and below the largest long long.
        const long long n = v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(high)
                                ? high + 1
                                : v->get<long long>();
        if (n < low || n > high) return Fail(name, "is out of range");
        out = static_cast<int>(n);
        return true;
    }
    bool Text(const char* name, std::string& out) {
        const Engine::Json* v = Member(name);
        if (!v) return false;
        if (!v->is_string()) return Fail(name, "is not text");
        out = v->get<std::string>();
        return true;
    }
    bool Numbers(const char* name, std::vector<float>& out) {
        const Engine::Json* v = Member(name);
        if (!v) return false;
        if (!v->is_array()) return Fail(name, "is not an array");
        // Cleared before the elements are checked, so a failure halfway leaves a partial list in
        // out. The callers read into a local object and drop it on failure.
        out.clear();
        out.reserve(v->size());
        for (const Engine::Json& n : *v) {
            if (!n.is_number()) return Fail(name, "holds a value that is not a number");
            const double d = n.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return Fail(name, "holds a number that is not finite");
            out.push_back(static_cast<float>(d));
        }
        return true;
    }
    bool Stat(const char* name, Combat::Stats& out) {
        int n = 0;
        // The range check comes before the cast, so an out of range number never becomes an enum
        // value.
        if (!Integer(name, n, 0, Combat::kStatCount - 1)) return false;
        out = static_cast<Combat::Stats>(n);
        return true;
    }
    // Returns false so that a check can record its reason and leave in one return statement.
    bool Fail(const char* name, const char* what) {
        why = std::string(name) + " " + what;
        return false;
    }
};

// Floats written as their shortest text read back to the same float.
Engine::Json Numbers(const std::vector<float>& values) {
    // Starts as an array so that an empty table is still written as one; Reader::Numbers refuses
    // any other type.
    Engine::Json array = Engine::Json::array();
    for (float v : values) array.push_back(v);
    return array;
}

// Appends without spaces, since Cursor::Numbers accepts none: 1.5 and 0.25 give [1.5,0.25], and an
// empty list gives [].
void AppendNumbers(std::string& out, const std::vector<float>& values) {
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        // The shortest text that reads back to the same float.
        fmt::format_to(std::back_inserter(out), "{}", values[i]);
    }
    out += ']';
}

// Escaped as the dump escapes it, through a kept buffer: pieces are written at every save.
void AppendText(std::string& out, std::string_view text) {
    // One buffer serves every call, so only one thread at a time may write pieces.
    static std::string escaped;
    Engine::JsonWriter w(escaped);
    w.String(text);
    out += escaped;
}

// Puts the commas between the members of one object. Next writes the separator and the quoted
// name, then returns the output so the caller appends the value straight after it; two calls with
// values 1 and 2 give "a":1,"b":2. Names go out unescaped, so they must be plain literals.
struct Members {
    std::string& out;
    bool first = true;
    std::string& Next(const char* name) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += name;
        out += "\":";
        return out;
    }
};

const char* Bool(bool value) { return value ? "true" : "false"; }

// Levels are compared exactly, so a single differing value keeps the table in the record.
// isPercentageOnUI is not compared because the record stores it for each side anyway.
bool SameTable(const StatProgression& a, const StatProgression& b) {
    return a.stat == b.stat && a.isPercentage == b.isPercentage && a.levels == b.levels;
}

}  // namespace

// Tries the main progression first, then the choices in order, and the first match on both stat
// and isPercentage wins. A flat and a percentage table of the same stat are thus different tables.
// Levels play no part in the match. Saving and loading both search through here, which is what
// makes a dropped table resolve to the same one again. The result points into gear and lives no
// longer than it does.
const StatProgression* ItemTable(const GearDefinition& gear, const StatProgression& stat, bool primary) {
    const StatProgression& main = primary ? gear.primaryStatProgression : gear.secondaryStatProgression;
    if (main.stat == stat.stat && main.isPercentage == stat.isPercentage) return &main;
    for (const StatProgression& choice : primary ? gear.primaryStatSelection : gear.secondaryStatSelection)
        if (choice.stat == stat.stat && choice.isPercentage == stat.isPercentage) return &choice;
    return nullptr;
}

// Copies only the levels; the stat and the percentage flags stay as the record gave them. The
// primary side goes first, so when the secondary has no table the piece is left half filled and
// should not be used.
bool FillTablesFromItem(SerializedGearInstance& piece, const GearDefinition& gear) {
    // The tuples carry pointers to the two progressions, so writing through table changes the
    // piece itself although the loop variables are copies.
    for (auto [table, fromItem, primary] : {std::tuple{&piece.primary, piece.primaryFromItem, true},
                                            std::tuple{&piece.secondary, piece.secondaryFromItem, false}}) {
        if (!fromItem) continue;
        const StatProgression* own = ItemTable(gear, *table, primary);
        if (!own) return false;
        table->levels = own->levels;
    }
    return true;
}

// Appends to out without clearing it, so a caller can build a whole record in one string. Some
// parts go through m and others straight into out, which works because both are the same string.
void AppendPieceText(std::string& out, const GearInstance& piece) {
    Members m{out};
    out += '{';
    AppendText(m.Next("gearGuid"), piece.gearInstanceGuid);
    // A piece without an item still gets this member, because both readers require it.
    AppendText(m.Next("itemId"), piece.gear ? std::string_view(piece.gear->itemId) : std::string_view());
    fmt::format_to(std::back_inserter(m.Next("gearProgressionExp")), "{}", piece.gearProgressionExp);
    m.Next("isLevelLimitBroken") += Bool(piece.isLevelLimitBroken);
    m.Next("gearBonuses") += '[';
    for (std::size_t i = 0; i < piece.gearBonuses.size(); ++i) {
        const GearBonusInstance& a = piece.gearBonuses[i];
        if (i) out += ',';
        // Doubled braces are literal braces to the formatter. The guid is the constant null, which
        // ReadAffix expects as part of its opening literal.
        fmt::format_to(std::back_inserter(out),
                       R"({{"guid":null,"stat":{},"currentValue":{},"isPercentage":{},"isPercentageOnUI":{},"valueIncrements":)",
                       static_cast<int>(a.stat), a.currentValue, Bool(a.isPercentage), Bool(a.isPercentageOnUI));
        AppendNumbers(out, a.valueIncrements);
        fmt::format_to(std::back_inserter(out), R"(,"upgradeTimes":{},"soulBinded":{}}})", a.upgradeTimes, Bool(a.soulBinded));
    }
    out += ']';
    fmt::format_to(std::back_inserter(m.Next("primaryStat")), "{}", static_cast<int>(piece.Primary.stat));
    // True when the item has a table for this stat and its levels are identical. A piece holding
    // 10, 12 against an item's 10, 13 keeps its own table, and a piece without an item keeps both.
    const auto own = [&piece](const StatProgression& stat, bool primary) {
        const StatProgression* table = piece.gear ? ItemTable(*piece.gear, stat, primary) : nullptr;
        return table && SameTable(*table, stat);
    };
    // Leaving the member out is itself the signal: the readers take its absence to mean the item's
    // table.
    if (!own(piece.Primary, true)) AppendNumbers(m.Next("primaryStatLevels"), piece.Primary.levels);
    m.Next("isPrimaryPercentage") += Bool(piece.Primary.isPercentage);
    m.Next("isPrimaryPercentageOnUI") += Bool(piece.Primary.isPercentageOnUI);
    fmt::format_to(std::back_inserter(m.Next("secondaryStat")), "{}", static_cast<int>(piece.Secondary.stat));
    if (!own(piece.Secondary, false)) AppendNumbers(m.Next("secondaryStatLevels"), piece.Secondary.levels);
    m.Next("isSecondaryPercentage") += Bool(piece.Secondary.isPercentage);
    m.Next("isSecondaryPercentageOnUI") += Bool(piece.Secondary.isPercentageOnUI);
    out += '}';
}

Engine::Json AffixToJson(const GearBonusInstance& affix) {
    Engine::Json json = Engine::Json::object();
    // Always null, and AffixFromJson does not look at it.
    json["guid"] = nullptr;
    json["stat"] = static_cast<int>(affix.stat);
    json["currentValue"] = affix.currentValue;
    json["isPercentage"] = affix.isPercentage;
    json["isPercentageOnUI"] = affix.isPercentageOnUI;
    json["valueIncrements"] = Numbers(affix.valueIncrements);
    json["upgradeTimes"] = affix.upgradeTimes;
    json["soulBinded"] = affix.soulBinded;
    return json;
}

// Reads into a local affix and moves it out only once every member has passed, so the caller's
// affix is unchanged on failure. Members it does not know are ignored.
bool AffixFromJson(const Engine::Json& json, GearBonusInstance& affix, std::string& why) {
    if (!json.is_object()) {
        why = "an affix is not an object";
        return false;
    }
    Reader r{json, why};
    GearBonusInstance read;
    if (!r.Stat("stat", read.stat) || !r.Number("currentValue", read.currentValue) ||
        !r.Bool("isPercentage", read.isPercentage) || !r.Bool("isPercentageOnUI", read.isPercentageOnUI) ||
        !r.Numbers("valueIncrements", read.valueIncrements) ||
        !r.Integer("upgradeTimes", read.upgradeTimes, 0, 1'000'000) || !r.Bool("soulBinded", read.soulBinded))
        return false;
    affix = std::move(read);
    return true;
}

// Unlike the text form, this stores both stat tables even when they match the item's, so reading
// it back needs no definition.
Engine::Json PieceToJson(const GearInstance& piece) {
    Engine::Json json = Engine::Json::object();
    json["gearGuid"] = piece.gearInstanceGuid;
    json["itemId"] = piece.gear ? piece.gear->itemId : std::string();
    json["gearProgressionExp"] = piece.gearProgressionExp;
    json["isLevelLimitBroken"] = piece.isLevelLimitBroken;
    Engine::Json affixes = Engine::Json::array();
    for (const GearBonusInstance& affix : piece.gearBonuses) affixes.push_back(AffixToJson(affix));
    json["gearBonuses"] = std::move(affixes);
    json["primaryStat"] = static_cast<int>(piece.Primary.stat);
    json["primaryStatLevels"] = Numbers(piece.Primary.levels);
    json["isPrimaryPercentage"] = piece.Primary.isPercentage;
    json["isPrimaryPercentageOnUI"] = piece.Primary.isPercentageOnUI;
    json["secondaryStat"] = static_cast<int>(piece.Secondary.stat);
    json["secondaryStatLevels"] = Numbers(piece.Secondary.levels);
    json["isSecondaryPercentage"] = piece.Secondary.isPercentage;
    json["isSecondaryPercentageOnUI"] = piece.Secondary.isPercentageOnUI;
    return json;
}

// All or nothing like AffixFromJson: piece is assigned only at the end. It does not check that the
// item exists, and tables marked as the item's are still empty on return.
bool PieceFromJson(const Engine::Json& json, SerializedGearInstance& piece, std::string& why) {
    if (!json.is_object()) {
        why = "a piece is not an object";
        return false;
    }
    Reader r{json, why};
    SerializedGearInstance read;
    if (!r.Text("gearGuid", read.gearGuid) || !r.Text("itemId", read.itemId) ||
        !r.Number("gearProgressionExp", read.gearProgressionExp) || !r.Bool("isLevelLimitBroken", read.isLevelLimitBroken))
        return false;
    if (read.gearProgressionExp < 0.f) return r.Fail("gearProgressionExp", "is below zero");
    const Engine::Json* affixes = r.Member("gearBonuses");
    if (!affixes) return false;
    if (!affixes->is_array()) return r.Fail("gearBonuses", "is not an array");
    if (affixes->size() > static_cast<std::size_t>(GearInstance::kMaxAffixes)) return r.Fail("gearBonuses", "holds more than four");
    for (const Engine::Json& one : *affixes) {
        GearBonusInstance affix;
        if (!AffixFromJson(one, affix, why)) {
            // Says where the inner reason belongs, for example "gearBonuses: stat is out of
            // range".
            why = "gearBonuses: " + why;
            return false;
        }
        read.gearBonuses.push_back(std::move(affix));
    }
    // Absence is noted before reading, so a missing table is accepted while one that is present
    // but malformed still fails the piece.
    read.primaryFromItem = !json.contains("primaryStatLevels");
    read.secondaryFromItem = !json.contains("secondaryStatLevels");
    if (!r.Stat("primaryStat", read.primary.stat) ||
        (!read.primaryFromItem && !r.Numbers("primaryStatLevels", read.primary.levels)) ||
        !r.Bool("isPrimaryPercentage", read.primary.isPercentage) ||
        !r.Bool("isPrimaryPercentageOnUI", read.primary.isPercentageOnUI) || !r.Stat("secondaryStat", read.secondary.stat) ||
        (!read.secondaryFromItem && !r.Numbers("secondaryStatLevels", read.secondary.levels)) ||
        !r.Bool("isSecondaryPercentage", read.secondary.isPercentage) ||
        !r.Bool("isSecondaryPercentageOnUI", read.secondary.isPercentageOnUI))
        return false;
    piece = std::move(read);
    return true;
}

namespace {

// A cursor over the record's own compact text.
struct Cursor {
    // The position advances only over accepted text and is never rewound. A failed compound read
    // can leave it partway, so any failure ends the whole read.
    std::string_view text;
    std::size_t at = 0;

    bool Take(std::string_view literal) {
        // substr shortens at the end of the text, so a literal longer than what remains just fails
        // to match.
        if (text.substr(at, literal.size()) != literal) return false;
        at += literal.size();
        return true;
    }
    bool Peek(char c) const { return at < text.size() && text[at] == c; }
    // A string without escapes.
    bool String(std::string& out) {
        if (!Take("\"")) return false;
        const std::size_t end = text.find('"', at);
        if (end == std::string_view::npos) return false;
        const std::string_view body = text.substr(at, end - at);
        if (body.find('\\') != std::string_view::npos) return false;
        for (char c : body)
            if (static_cast<unsigned char>(c) < 0x20) return false;
        out.assign(body);
        at = end + 1;
        return true;
    }
    bool Number(float& out) {
        const char* begin = text.data() + at;
        const char* end = text.data() + text.size();
        double d = 0.0;
        auto [p, ec] = std::from_chars(begin, end, d);
        // from_chars also accepts inf and nan, hence the finite check. The limit is the same as in
        // Reader::Number, so both paths accept the same range.
        if (ec != std::errc() || !std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
        out = static_cast<float>(d);
        at += static_cast<std::size_t>(p - begin);
        return true;
    }
    bool Integer(int& out, long long low, long long high) {
        const char* begin = text.data() + at;
        const char* end = text.data() + text.size();
        long long n = 0;
        auto [p, ec] = std::from_chars(begin, end, n);
        // An integer parse stops at a point or exponent, so 12.5 would pass as 12 without the last
        // test.
        if (ec != std::errc() || n < low || n > high || (p < end && (*p == '.' || *p == 'e' || *p == 'E'))) return false;
        out = static_cast<int>(n);
        at += static_cast<std::size_t>(p - begin);
        return true;
    }
    bool Bool(bool& out) {
        // The comma operator assigns first and then yields true, so the return value means "read",
        // not the value read.
        if (Take("true")) return out = true, true;
        if (Take("false")) return out = false, true;
        return false;
    }
    bool Stat(Combat::Stats& out) {
        int n = 0;
        if (!Integer(n, 0, Combat::kStatCount - 1)) return false;
        out = static_cast<Combat::Stats>(n);
        return true;
    }
    bool Numbers(std::vector<float>& out) {
        out.clear();
        if (!Take("[")) return false;
        // The empty list is taken here because the loop demands a number each time round, which is
        // also why a trailing comma fails.
        if (Take("]")) return true;
        do {
            float v = 0.f;
            if (!Number(v)) return false;
            out.push_back(v);
        } while (Take(","));
        return Take("]");
    }
};

// The && chain runs left to right, so each value is read at the place its preceding literal fixes.
// On failure the affix may be partly filled; ReadPiece discards it.
bool ReadAffix(Cursor& c, GearBonusInstance& a) {
    return c.Take("{\"guid\":null,\"stat\":") && c.Stat(a.stat) && c.Take(",\"currentValue\":") && c.Number(a.currentValue) &&
           c.Take(",\"isPercentage\":") && c.Bool(a.isPercentage) && c.Take(",\"isPercentageOnUI\":") &&
           c.Bool(a.isPercentageOnUI) && c.Take(",\"valueIncrements\":") && c.Numbers(a.valueIncrements) &&
           c.Take(",\"upgradeTimes\":") && c.Integer(a.upgradeTimes, 0, 1'000'000) && c.Take(",\"soulBinded\":") &&
           c.Bool(a.soulBinded) && c.Take("}");
}

bool ReadPiece(Cursor& c, SerializedGearInstance& p) {
    if (!c.Take("{\"gearGuid\":") || !c.String(p.gearGuid) || !c.Take(",\"itemId\":") || !c.String(p.itemId) ||
        !c.Take(",\"gearProgressionExp\":") || !c.Number(p.gearProgressionExp) || p.gearProgressionExp < 0.f ||
        !c.Take(",\"isLevelLimitBroken\":") || !c.Bool(p.isLevelLimitBroken) || !c.Take(",\"gearBonuses\":["))
        return false;
    if (!c.Take("]")) {
        do {
            // Tested before reading, so a fifth affix fails the piece.
            if (p.gearBonuses.size() >= static_cast<std::size_t>(GearInstance::kMaxAffixes)) return false;
            GearBonusInstance affix;
            if (!ReadAffix(c, affix)) return false;
            p.gearBonuses.push_back(std::move(affix));
        } while (c.Take(","));
        if (!c.Take("]")) return false;
    }
    if (!c.Take(",\"primaryStat\":") || !c.Stat(p.primary.stat)) return false;
    // A Take that fails does not move the cursor, so with the table absent the next read continues
    // at isPrimaryPercentage.
    p.primaryFromItem = !c.Take(",\"primaryStatLevels\":");
    if (!p.primaryFromItem && !c.Numbers(p.primary.levels)) return false;
    if (!c.Take(",\"isPrimaryPercentage\":") || !c.Bool(p.primary.isPercentage) || !c.Take(",\"isPrimaryPercentageOnUI\":") ||
        !c.Bool(p.primary.isPercentageOnUI) || !c.Take(",\"secondaryStat\":") || !c.Stat(p.secondary.stat))
        return false;
    p.secondaryFromItem = !c.Take(",\"secondaryStatLevels\":");
    if (!p.secondaryFromItem && !c.Numbers(p.secondary.levels)) return false;
    return c.Take(",\"isSecondaryPercentage\":") && c.Bool(p.secondary.isPercentage) &&
           c.Take(",\"isSecondaryPercentageOnUI\":") && c.Bool(p.secondary.isPercentageOnUI) && c.Take("}");
}

}  // namespace

// On false, pieces may still hold the entries read before the failure.
bool ReadWrittenRecord(std::string_view text, std::vector<std::pair<std::string, SerializedGearInstance>>& pieces) {
    pieces.clear();
    Cursor c{text};
    std::set<std::string, std::less<>> seen;
    if (!c.Take("{")) return false;
    if (!c.Take("}")) {
        do {
            std::string id;
            SerializedGearInstance piece;
            // The id is copied into seen before it is moved into the list, and a repeated id
            // refuses the whole record.
            if (!c.String(id) || !c.Take(":") || !ReadPiece(c, piece) || !seen.insert(id).second) return false;
            pieces.emplace_back(std::move(id), std::move(piece));
        } while (c.Take(","));
        if (!c.Take("}")) return false;
    }
    // Anything after the closing brace, even a newline, counts as a different form.
    return c.at == text.size();
}

}  // namespace Duskreach::Gear

#include "Data.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

// ---------------------------------------------------------------------------------------------
// Records

namespace {

bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

const ColorList& ColorsOf(const TileData& tray) {
    assert(tray.unitColors && "TileData has no colour list: it was moved from; use the record it moved to");
    static const ColorList none;
    return tray.unitColors ? *tray.unitColors : none;
}

bool SameTrays(const std::vector<TileData>& a, const std::vector<TileData>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TileData& x, const TileData& y) { return x.SameAs(y); });
}

std::vector<TileData> CopyTrays(const std::vector<TileData>& trays) {
    std::vector<TileData> copies;
    copies.reserve(trays.size());
    for (const TileData& tray : trays) copies.push_back(tray.DeepCopy());
    return copies;
}

}  // namespace

TileData TileData::DeepCopy() const {
    TileData copy(std::make_shared<ColorList>(ColorsOf(*this)));
    copy.id = id;
    copy.level = level;
    copy.position = position;
    copy.rotation = rotation;
    return copy;
}

bool TileData::SameAs(const TileData& other) const {
    return id == other.id && level == other.level && SameFloat(position.x, other.position.x) &&
           SameFloat(position.y, other.position.y) && SameFloat(rotation.x, other.rotation.x) &&
           SameFloat(rotation.y, other.rotation.y) && SameFloat(rotation.z, other.rotation.z) &&
           SameFloat(rotation.w, other.rotation.w) && ColorsOf(*this) == ColorsOf(other);
}

// Copied field by field: the same result as writing the record to a level text and reading it
// back, without the cost of the text.
LevelData LevelData::DeepCopy() const {
    LevelData copy;
    copy.gridWidth = gridWidth;
    copy.gridHeight = gridHeight;
    copy.tileUnits = tileUnits;
    copy.numColors = numColors;
    copy.maxStackLevels = maxStackLevels;
    copy.tiles = CopyTrays(tiles);
    copy.deckTiles = CopyTrays(deckTiles);
    copy.numDocks = numDocks;
    copy.multiDockEnabled = multiDockEnabled;
    copy.numComboForDeckTile = numComboForDeckTile;
    copy.numClearPlatesForDeckTile = numClearPlatesForDeckTile;
    copy.seed = seed;
    return copy;
}

bool LevelData::SameAs(const LevelData& other) const {
    return gridWidth == other.gridWidth && gridHeight == other.gridHeight && tileUnits == other.tileUnits &&
           numColors == other.numColors && maxStackLevels == other.maxStackLevels &&
           SameTrays(tiles, other.tiles) && SameTrays(deckTiles, other.deckTiles) &&
           numDocks == other.numDocks && multiDockEnabled == other.multiDockEnabled &&
           numComboForDeckTile == other.numComboForDeckTile &&
           numClearPlatesForDeckTile == other.numClearPlatesForDeckTile && seed == other.seed;
}

// ---------------------------------------------------------------------------------------------
// Level texts

namespace {

// Reading uses the sorted object type: a member lookup stays logarithmic however many members a
// hostile text holds. Writing uses the ordered one, so that files list the fields as the record does.
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

std::string PlaceText(int line, int column, const std::string& message) {
    if (line <= 0) return message;
    return std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

struct Place {
    int line;
    int column;
};

// The 1-based line and byte column of text[index]; index == size() is the end of the text.
Place PlaceOf(std::string_view text, std::size_t index) {
    index = std::min(index, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < index; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    const auto clamp = [](std::size_t v) { return static_cast<int>(std::min<std::size_t>(v, INT_MAX)); };
    return {clamp(line), clamp(index - lineStart + 1)};
}

// Where the text first opens one container too many. Only called once the parser has read that far
// without a syntax error, so the only brackets to pass over are those inside strings.
std::size_t IndexOfTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_LEVEL_JSON_DEPTH) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// The text with every byte that is not part of well-formed UTF-8 shown as <0xNN>: the reader
// quotes what it last read, and a message must stay printable wherever it is shown or logged.
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 0;
        }
        if (length == 0) {
            static constexpr char digits[] = "0123456789ABCDEF";
            out += "<0x";
            out += digits[lead >> 4];
            out += digits[lead & 0xF];
            out += '>';
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// The reader's message without its own "[json.exception...] parse error at line L, column C: "
// head, which would repeat the place we give in front.
std::string ReasonOf(std::string_view what) {
    if (what.starts_with("[json.exception.")) {
        const auto close = what.find("] ");
        if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    if (what.starts_with("parse error")) {
        const auto colon = what.find(": ");
        if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
    }
    return Printable(what);
}

// Builds the document like the reader's own builder, but refuses to open a container beyond
// MAX_LEVEL_JSON_DEPTH and keeps the place of a syntax error.
class DomBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit DomBuilder(Json& rootValue) : root(rootValue) {}

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool value) override { return Put(Json(value)); }
    bool number_integer(number_integer_t value) override { return Put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Put(Json(value)); }
    bool string(string_t& value) override { return Put(Json(std::move(value))); }
    bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& name) override {
        slot = &(*open.back())[name];
        return true;
    }
    bool end_object() override {
        open.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override {
        open.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& lastToken, const Json::exception& ex) override {
        // A syntax error points at the last byte read; a number too large for a double is only
        // known once the whole number is read, so point at its first digit.
        std::size_t index = position > 0 ? position - 1 : 0;
        if (dynamic_cast<const Json::out_of_range*>(&ex) != nullptr && position >= lastToken.size())
            index = position - lastToken.size();
        errorIndex = index;
        errorReason = ReasonOf(ex.what());
        return false;
    }

    bool tooDeep = false;
    std::optional<std::size_t> errorIndex;
    std::string errorReason;

private:
    // Pointers to open containers stay valid: a container's parent gains no element while it is open.
    Json* Insert(Json&& value) {
        if (open.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *slot = std::move(value);
        return slot;
    }
    bool Put(Json&& value) {
        Insert(std::move(value));
        return true;
    }
    bool Open(Json&& container) {
        if (open.size() >= static_cast<std::size_t>(MAX_LEVEL_JSON_DEPTH)) {
            tooDeep = true;
            return false;
        }
        open.push_back(Insert(std::move(container)));
        return true;
    }

    Json& root;
    std::vector<Json*> open;
    Json* slot = nullptr;
};

Json ParseDocument(std::string_view text) {
    Json root;
    DomBuilder builder(root);
    // The reader takes a NUL byte for the end of the text, which would let "{}\0anything" pass;
    // JSON has no place for one, so it is an error wherever the reader stopped at it.
    const std::size_t nul = text.find('\0');
    const bool parsed = Json::sax_parse(text.data(), text.data() + text.size(), &builder);
    if (parsed && nul == std::string_view::npos) return root;
    if (!parsed && builder.tooDeep) {
        const Place place = PlaceOf(text, IndexOfTooDeep(text));
        throw LevelFormatError("nested deeper than " + std::to_string(MAX_LEVEL_JSON_DEPTH) +
                                   " arrays and objects; a level needs four",
                               place.line, place.column);
    }
    if (parsed || builder.errorIndex.value_or(0) >= nul) {
        const Place place = PlaceOf(text, nul);
        throw LevelFormatError("a NUL byte cannot appear in JSON", place.line, place.column);
    }
    const Place place = PlaceOf(text, builder.errorIndex.value_or(0));
    throw LevelFormatError(builder.errorReason.empty() ? "the text is not JSON" : builder.errorReason,
                           place.line, place.column);
}

// Names the value found where another type was wanted.
std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return value.dump();
        default:
            return std::string("a ") + value.type_name();
    }
}

// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) about "literal" + std::string.
std::string Quoted(std::string_view name) {
    std::string text = "\"";
    text += name;
    text += '"';
    return text;
}

const Json* Member(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// `where` is the tray prefix ("tray 7 (tiles[2]): ") or empty at the level; `name` the member.
int ReadInt(const Json& value, const std::string& where, const std::string& name) {
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX))
            return static_cast<int>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    } else {
        throw LevelFormatError(where + name + " must be an integer, not " + Describe(value));
    }
    throw LevelFormatError(where + name + " is " + value.dump() + ", outside the 32-bit integer range");
}

float ReadFloat(const Json& value, const std::string& where, const std::string& name) {
    if (!value.is_number()) throw LevelFormatError(where + name + " must be a number, not " + Describe(value));
    const double v = value.get<double>();
    // Narrowing a double beyond the float range is undefined, so such a value is refused here.
    if (!(std::fabs(v) <= static_cast<double>(FLT_MAX)))
        throw LevelFormatError(where + name + " is " + value.dump() + ", outside the float range");
    return static_cast<float>(v);
}

bool ReadBool(const Json& value, const std::string& where, const std::string& name) {
    if (!value.is_boolean()) throw LevelFormatError(where + name + " must be true or false, not " + Describe(value));
    return value.get<bool>();
}

// Reads the members `names` of an object of numbers into `fields`, in the same order.
template <std::size_t N>
void ReadFloats(const Json& value, const std::string& where, const char* objectName,
                const char* const (&names)[N], float* const (&fields)[N]) {
    if (!value.is_object()) {
        std::string wanted;
        for (std::size_t i = 0; i < N; ++i) wanted += (i == 0 ? "" : i + 1 == N ? " and " : ", ") + Quoted(names[i]);
        throw LevelFormatError(where + Quoted(objectName) + " must be an object with " + wanted + ", not " +
                               Describe(value));
    }
    for (std::size_t i = 0; i < N; ++i)
        if (const Json* m = Member(value, names[i]))
            *fields[i] = ReadFloat(*m, where, Quoted(objectName) + "." + Quoted(names[i]));
}

TileData ReadTray(const Json& value, const char* listName, std::size_t index) {
    const std::string slotName = std::string(listName) + "[" + std::to_string(index) + "]";
    if (!value.is_object()) throw LevelFormatError(slotName + " must be a tray object, not " + Describe(value));
    TileData tray;
    // The id is read first so that every later message can name the tray by it.
    std::string where = slotName + ": ";
    if (const Json* m = Member(value, "id")) {
        tray.id = ReadInt(*m, where, Quoted("id"));
        where = "tray " + std::to_string(tray.id) + " (" + slotName + "): ";
    }
    if (const Json* m = Member(value, "level")) tray.level = ReadInt(*m, where, Quoted("level"));
    if (const Json* m = Member(value, "position")) {
        static constexpr const char* names[] = {"x", "y"};
        ReadFloats(*m, where, "position", names, {&tray.position.x, &tray.position.y});
    }
    if (const Json* m = Member(value, "rotation")) {
        static constexpr const char* names[] = {"x", "y", "z", "w"};
        ReadFloats(*m, where, "rotation", names,
                   {&tray.rotation.x, &tray.rotation.y, &tray.rotation.z, &tray.rotation.w});
    }
    if (const Json* m = Member(value, "unitColors")) {
        if (!m->is_array())
            throw LevelFormatError(where + Quoted("unitColors") + " must be an array of integers, not " + Describe(*m));
        tray.unitColors->reserve(m->size());
        for (std::size_t i = 0; i < m->size(); ++i)
            tray.unitColors->push_back(ReadInt((*m)[i], where, Quoted("unitColors") + "[" + std::to_string(i) + "]"));
    }
    return tray;
}

std::vector<TileData> ReadTrays(const Json& value, const char* listName) {
    if (!value.is_array())
        throw LevelFormatError(Quoted(listName) + " must be an array of trays, not " + Describe(value));
    std::vector<TileData> trays;
    trays.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) trays.push_back(ReadTray(value[i], listName, i));
    return trays;
}

// The shortest decimal that reads back as `f` (0.1 for 0.1f rather than 0.10000000149011612),
// or `f` widened exactly where the shortest form would not read back through a double.
double ShortestExact(float f) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, f);
    double shortest = 0.0;
    if (written.ec == std::errc() && std::from_chars(buffer, written.ptr, shortest).ec == std::errc() &&
        std::fabs(shortest) <= static_cast<double>(FLT_MAX) && static_cast<float>(shortest) == f)
        return shortest;
    return static_cast<double>(f);
}

OrderedJson WriteFloats(std::initializer_list<std::pair<const char*, float>> fields, const std::string& where,
                        const char* objectName) {
    OrderedJson object = OrderedJson::object();
    for (const auto& [name, value] : fields) {
        if (!std::isfinite(value))
            throw LevelFormatError(where + Quoted(objectName) + "." + Quoted(name) + " is " +
                                   (std::isnan(value) ? "NaN" : "infinite") + ", which has no JSON form");
        object[name] = ShortestExact(value);
    }
    return object;
}

OrderedJson WriteTrays(const std::vector<TileData>& trays, const char* listName) {
    OrderedJson list = OrderedJson::array();
    for (std::size_t i = 0; i < trays.size(); ++i) {
        const TileData& tray = trays[i];
        const std::string where =
            "tray " + std::to_string(tray.id) + " (" + listName + "[" + std::to_string(i) + "]): ";
        OrderedJson object = OrderedJson::object();
        object["id"] = tray.id;
        object["level"] = tray.level;
        object["position"] = WriteFloats({{"x", tray.position.x}, {"y", tray.position.y}}, where, "position");
        object["rotation"] = WriteFloats({{"x", tray.rotation.x},
                                          {"y", tray.rotation.y},
                                          {"z", tray.rotation.z},
                                          {"w", tray.rotation.w}},
                                         where, "rotation");
        object["unitColors"] = ColorsOf(tray);
        list.push_back(std::move(object));
    }
    return list;
}

}  // namespace

LevelFormatError::LevelFormatError(const std::string& message, int lineNumber, int columnNumber)
    : std::runtime_error(PlaceText(lineNumber, columnNumber, message)), line(lineNumber), column(columnNumber) {}

LevelData ReadLevelJson(std::string_view text) {
    if (text.size() > MAX_LEVEL_FILE_BYTES)
        throw LevelFormatError("the text is " + std::to_string(text.size()) + " bytes, more than the " +
                               std::to_string(MAX_LEVEL_FILE_BYTES) + " (" + std::to_string(MAX_LEVEL_FILE_BYTES >> 20U) + " MiB) a level file may hold");
    const Json root = ParseDocument(text);
    if (!root.is_object()) throw LevelFormatError("a level must be a JSON object, not " + Describe(root));
    LevelData level;
    const std::string where;  // level members carry no tray prefix
    const auto readInt = [&](const char* name, int& field) {
        if (const Json* m = Member(root, name)) field = ReadInt(*m, where, Quoted(name));
    };
    readInt("gridWidth", level.gridWidth);
    readInt("gridHeight", level.gridHeight);
    readInt("tileUnits", level.tileUnits);
    readInt("numColors", level.numColors);
    readInt("maxStackLevels", level.maxStackLevels);
    if (const Json* m = Member(root, "tiles")) level.tiles = ReadTrays(*m, "tiles");
    if (const Json* m = Member(root, "deckTiles")) level.deckTiles = ReadTrays(*m, "deckTiles");
    readInt("numDocks", level.numDocks);
    if (const Json* m = Member(root, "multiDockEnabled"))
        level.multiDockEnabled = ReadBool(*m, where, Quoted("multiDockEnabled"));
    readInt("numComboForDeckTile", level.numComboForDeckTile);
    readInt("numClearPlatesForDeckTile", level.numClearPlatesForDeckTile);
    readInt("seed", level.seed);
    return level;
}

std::string WriteLevelJson(const LevelData& level) {
    OrderedJson root = OrderedJson::object();
    root["gridWidth"] = level.gridWidth;
    root["gridHeight"] = level.gridHeight;
    root["tileUnits"] = level.tileUnits;
    root["numColors"] = level.numColors;
    root["maxStackLevels"] = level.maxStackLevels;
    root["tiles"] = WriteTrays(level.tiles, "tiles");
    root["deckTiles"] = WriteTrays(level.deckTiles, "deckTiles");
    root["numDocks"] = level.numDocks;
    root["multiDockEnabled"] = level.multiDockEnabled;
    root["numComboForDeckTile"] = level.numComboForDeckTile;
    root["numClearPlatesForDeckTile"] = level.numClearPlatesForDeckTile;
    root["seed"] = level.seed;
    return root.dump(2) + "\n";
}

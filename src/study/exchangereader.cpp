/*
 * Reads an exchange document as a stream of parser callbacks and checks it against the study's
 * parts as it goes, without building a JSON tree. readExchangeDocument caps the input's bytes, and
 * nlohmann's SAX parser then drives DocumentReader. A stack of Levels tells whether each value
 * belongs to the study, a part's list, a record or a nested value to be skipped. Bad JSON, too
 * deep nesting, too many records and repeated member names throw at once. Content faults are
 * stored per part, first one only, and records() raises them in a fixed order once parsing has
 * ended.
 */
#include "study/exchangereader.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "base/boundedinput.h"
#include "base/errors.h"
#include "engine/table.h"
#include "text/cp1253.h"
#include "text/numbertext.h"

namespace dravin {
namespace {

using Json = nlohmann::ordered_json;

// The study, a part's list, a record.
constexpr std::size_t kDepth = 3;

// One scalar of the document as the parser hands it over.
struct Scalar {
    // Only the member that matches kind is set; text points at the parser's string and is used
    // only inside the callback that passes it.
    enum class Kind { Null, Boolean, Integer, Unsigned, Real, Text } kind;
    std::int64_t integer = 0;
    std::uint64_t whole = 0;
    double real = 0;
    const std::string* text = nullptr;
};

// A part as it is read: whether the document has it, its records, and the first fault of
// its content, in the order a reader of the records meets them.
struct PartState {
    PartState(const char* k, const Table* t) : key(k), table(t), def(&t->def()) {}

    const char* key;
    const Table* table;
    const TableDef* def;
    std::vector<bool> firstOfName;  // no earlier field has the same name in another case
    bool present = false;
    std::optional<std::string> fault;
    // Counts every element of the part's list, records or not, before place() uses it, so the
    // first element is numbered 1.
    std::size_t elements = 0;
    // Rows are added only while fault is empty.
    std::vector<std::vector<Value>> rows;

    std::string place() const {
        return "εγγραφή " + std::to_string(elements) + " του τμήματος «" + key + "»";
    }
};

// An object or list the parser is inside of.
struct Level {
    enum class Kind { Study, Part, Record, Other };
    explicit Level(Kind k, PartState* p = nullptr) : kind(k), part(p) {}

    Kind kind;
    PartState* part;
    // Member names met: those equal to a field's name by bit, the rest by name.
    std::uint64_t fieldNames = 0;
    std::set<std::string> names;
};

// What the member of the study being read is.
enum class Member { Format, Version, Part, Unknown };

// Every callback returns true so that parsing goes on. mMember and mMemberPart name the study
// member whose key came last, and the next value or list at study level belongs to that member.
class DocumentReader final : public nlohmann::json_sax<Json> {
public:
    DocumentReader(std::span<const ExchangePart> parts, const ExchangeLimits& limits)
        : mLimits(limits) {
        for (const ExchangePart& p : parts) {
            PartState state(p.key, p.table);
            // firstOfName[i] holds when a lookup of field i's own name finds i itself;
            // recordMember's in-order shortcut is allowed only for such fields.
            for (std::size_t i = 0; i < state.def->fields.size(); ++i) {
                state.firstOfName.push_back(state.def->fieldIndex(state.def->fields[i].name) ==
                                            static_cast<int>(i));
            }
            mParts.push_back(std::move(state));
        }
    }

    bool null() override { return scalar({Scalar::Kind::Null}); }
    // The value is dropped: converted refuses a boolean for every field type, and format and
    // version refuse it too.
    bool boolean(bool) override { return scalar({Scalar::Kind::Boolean}); }
    bool number_integer(std::int64_t v) override {
        Scalar s{Scalar::Kind::Integer};
        s.integer = v;
        return scalar(s);
    }
    bool number_unsigned(std::uint64_t v) override {
        Scalar s{Scalar::Kind::Unsigned};
        s.whole = v;
        return scalar(s);
    }
    bool number_float(double v, const std::string&) override {
        Scalar s{Scalar::Kind::Real};
        s.real = v;
        return scalar(s);
    }
    bool string(std::string& v) override {
        Scalar s{Scalar::Kind::Text};
        s.text = &v;
        return scalar(s);
    }
    bool binary(Json::binary_t&) override { return scalar({Scalar::Kind::Null}); }

    // Depth is checked before any push. The first object becomes the study, and an object directly
    // inside a part's list is a record: it is counted and gets a blank row unless the part has
    // already failed. Any other object is skipped.
    bool start_object(std::size_t) override {
        requireDepth();
        if (mLevels.empty()) {
            mLevels.emplace_back(Level::Kind::Study);
            mStudy = true;
            return true;
        }
        if (PartState* p =
                mLevels.back().kind == Level::Kind::Part ? mLevels.back().part : nullptr) {
            countElement(*p);
            if (!p->fault) {
                mRecord.assign(p->def->fields.size(), Value());
                mNextField = 0;
            }
            mLevels.emplace_back(Level::Kind::Record, p);
            return true;
        }
        nestedValue();
        mLevels.emplace_back(Level::Kind::Other);
        return true;
    }

    bool start_array(std::size_t) override {
        requireDepth();
        // Only a list that is the value of a known part opens a Part level; a list anywhere else
        // is skipped as Other.
        if (!mLevels.empty() && mLevels.back().kind == Level::Kind::Study &&
            mMember == Member::Part) {
            mMemberPart->present = true;
            mLevels.emplace_back(Level::Kind::Part, mMemberPart);
            return true;
        }
        nestedValue();
        mLevels.emplace_back(Level::Kind::Other);
        return true;
    }

    bool end_object() override {
        const Level& done = mLevels.back();
        // The row is moved out here and mRecord is assigned again when the next record starts.
        if (done.kind == Level::Kind::Record && !done.part->fault) {
            done.part->rows.push_back(std::move(mRecord));
        }
        mLevels.pop_back();
        return true;
    }

    bool end_array() override {
        mLevels.pop_back();
        return true;
    }

    bool key(std::string& name) override {
        Level& level = mLevels.back();
        // Record members are matched to the table's fields. Members of other objects are only
        // checked for repeats, and those of the study also set mMember.
        if (level.kind == Level::Kind::Record) {
            recordMember(level, name);
        } else {
            requireOnce(level, name);
            if (level.kind == Level::Kind::Study) {
                studyMember(name);
            }
        }
        return true;
    }

    // Bad JSON throws at once with the parser's message, ahead of any content fault already
    // recorded.
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        throw ParseError(std::string("Το αρχείο ανταλλαγής δεν είναι έγκυρο JSON: ") + e.what());
    }

    // The faults of the content, in the order of the checks: the study, then part by part.
    std::vector<std::vector<std::vector<Value>>> records() {
        // An unknown member is reported before a missing part. A part's stored fault comes before
        // its rows reach checkedRows, and an Error from checkedRows is rethrown as ParseError
        // naming the part.
        if (!mStudy) {
            throw ParseError("Το αρχείο ανταλλαγής δεν περιέχει μελέτη.");
        }
        if (mFormatWrong) {
            throw ParseError("Το αρχείο δεν είναι αρχείο ανταλλαγής μελέτης.");
        }
        if (mVersionWrong) {
            throw ParseError(
                "Το αρχείο ανταλλαγής έχει έκδοση που αυτό το πρόγραμμα δεν διαβάζει.");
        }
        if (mUnknownPart) {
            throw ParseError("Το αρχείο ανταλλαγής έχει το άγνωστο τμήμα «" + *mUnknownPart + "».");
        }
        std::vector<std::vector<std::vector<Value>>> result;
        for (PartState& p : mParts) {
            if (!p.present) {
                throw ParseError(std::string("Από το αρχείο ανταλλαγής λείπει το τμήμα «") + p.key +
                                 "».");
            }
            if (p.fault) {
                throw ParseError(*p.fault);
            }
            try {
                result.push_back(p.table->checkedRows(std::move(p.rows)));
            } catch (const Error& e) {
                throw ParseError(std::string("Στο τμήμα «") + p.key +
                                 "» του αρχείου ανταλλαγής: " + e.what());
            }
        }
        return result;
    }

private:
    void requireDepth() const {
        // With the study, a part and a record open, a fourth nested object or list throws, so
        // nothing can nest inside a record.
        if (mLevels.size() >= kDepth) {
            throw ParseError(
                "Το αρχείο ανταλλαγής βάζει λίστες ή αντικείμενα το ένα μέσα στο άλλο σε "
                "περισσότερα από τα " +
                std::to_string(kDepth) + " επίπεδα της μορφής του (μελέτη, τμήμα, εγγραφή).");
        }
    }

    // A member name of an object other than a record; the parser would keep the last of
    // two equal names silently, so a document naming one twice is ambiguous and refused.
    static void requireOnce(Level& level, const std::string& name) {
        // For example, {"a":1,"a":2} throws here instead of keeping 2.
        if (!level.names.insert(name).second) {
            refuseTwice(name);
        }
    }

    [[noreturn]] static void refuseTwice(const std::string& name) {
        throw ParseError("Το αρχείο ανταλλαγής αναφέρει το «" + name +
                         "» δύο φορές στο ίδιο αντικείμενο.");
    }

    void studyMember(const std::string& name) {
        // Cleared first, so that format, version or an unknown name leaves no part behind for the
        // value that follows.
        mMemberPart = nullptr;
        if (name == "format") {
            mMember = Member::Format;
            return;
        }
        if (name == "version") {
            mMember = Member::Version;
            return;
        }
        for (PartState& p : mParts) {
            if (name == p.key) {
                mMember = Member::Part;
                mMemberPart = &p;
                return;
            }
        }
        // Only the first unknown name is kept; later ones are read and skipped.
        mMember = Member::Unknown;
        if (!mUnknownPart) {
            mUnknownPart = name;
        }
    }

    // The value of a member of the study that is an object or a list, or of an element of
    // a part that is a list: read no further than its nesting.
    void nestedValue() {
        if (mLevels.empty()) {
            return;  // a document that is a list: no study
        }
        Level& up = mLevels.back();
        // At study level this is an object or list given as the current member's value; in a
        // part's list it is an element that is no record.
        if (up.kind == Level::Kind::Study) {
            studyValue(nullptr);
        } else if (up.kind == Level::Kind::Part) {
            notARecord(*up.part);
        }
    }

    bool scalar(const Scalar& s) {
        if (mLevels.empty()) {
            return true;  // a document that is a single value: no study
        }
        Level& level = mLevels.back();
        switch (level.kind) {
            case Level::Kind::Study:
                studyValue(&s);
                break;
            case Level::Kind::Part:
                notARecord(*level.part);
                break;
            case Level::Kind::Record:
                fieldValue(*level.part, s);
                break;
            case Level::Kind::Other:
                break;
        }
        return true;
    }

    // s is null for an object or a list.
    void studyValue(const Scalar* s) {
        switch (mMember) {
            case Member::Format:
                // An object, a list or any text other than kExchangeFormat marks the format wrong;
                // requireOnce makes sure only one value decides.
                mFormatWrong = !(s && s->kind == Scalar::Kind::Text && *s->text == kExchangeFormat);
                break;
            case Member::Version:
                mVersionWrong = !(s && isVersion(*s));
                break;
            case Member::Part:
                // A part given a scalar or an object still counts as present, so records() reports
                // that it is not a list, not that it is missing.
                mMemberPart->present = true;
                if (!mMemberPart->fault) {
                    mMemberPart->fault = std::string("Το τμήμα «") + mMemberPart->key +
                                         "» του αρχείου ανταλλαγής δεν είναι λίστα εγγραφών.";
                }
                break;
            case Member::Unknown:
                break;
        }
    }

    // As JSON compares numbers: 1, 1.0 and 1e0 alike.
    static bool isVersion(const Scalar& s) {
        // A version given as text is refused even when its digits match.
        switch (s.kind) {
            case Scalar::Kind::Integer:
                return s.integer == kExchangeVersion;
            case Scalar::Kind::Unsigned:
                return s.whole == static_cast<std::uint64_t>(kExchangeVersion);
            case Scalar::Kind::Real:
                return s.real == static_cast<double>(kExchangeVersion);
            default:
                return false;
        }
    }

    void countElement(PartState& p) {
        ++p.elements;
        // Counts elements of all parts together, non-records included, and checks each one as it
        // arrives, so an oversized file stops before the rest is parsed.
        if (++mRecords > mLimits.records) {
            throw ParseError("Το αρχείο ανταλλαγής έχει πάνω από " + groupedDigits(mLimits.records, '.') +
                             " εγγραφές, περισσότερες απ' όσες έχει μελέτη " +
                             groupedDigits(kExchangeStudySpaces, '.') + " χώρων.");
        }
    }

    void notARecord(PartState& p) {
        countElement(p);
        if (!p.fault) {
            p.fault = "Η " + p.place() + " δεν είναι αντικείμενο JSON.";
        }
    }

    void recordMember(Level& level, const std::string& name) {
        PartState& p = *level.part;
        const auto& fields = p.def->fields;
        // The fields mostly come in table order: try the next one before searching.
        std::optional<int> idx;
        // The shortcut needs an exact match with a field that comes first for its name, so it
        // never picks a field that fieldIndex would not find.
        if (mNextField < fields.size() && p.firstOfName[mNextField] &&
            fields[mNextField].name == name) {
            idx = static_cast<int>(mNextField);
        } else {
            idx = p.def->fieldIndex(name);
        }
        // Exact matches with one of the first 64 fields are tracked by bit. A name matched only in
        // another case, a field past index 63, or an unknown name goes to the name set, so repeats
        // are still refused.
        if (idx && fields[static_cast<std::size_t>(*idx)].name == name && *idx < 64) {
            const std::uint64_t bit = std::uint64_t(1) << *idx;
            if (level.fieldNames & bit) {
                refuseTwice(name);
            }
            level.fieldNames |= bit;
        } else {
            requireOnce(level, name);
        }
        mField = idx.value_or(-1);
        // The next member tries the field after this one; after an unknown name the position goes
        // past the end, which forces a search.
        mNextField = idx ? static_cast<std::size_t>(*idx) + 1 : fields.size();
        if (!idx && !p.fault) {
            p.fault = "Η " + p.place() + " έχει το άγνωστο πεδίο «" + name + "».";
        }
    }

    void fieldValue(PartState& p, const Scalar& s) {
        // Values are dropped once the part has a fault, and for a member with no field.
        if (p.fault || mField < 0) {
            return;
        }
        try {
            mRecord[static_cast<std::size_t>(mField)] =
                converted(s, p.def->fields[static_cast<std::size_t>(mField)], p);
        } catch (const ParseError& e) {
            p.fault = e.what();
        }
    }

    static Value converted(const Scalar& s, const FieldDef& f, const PartState& p) {
        if (s.kind == Scalar::Kind::Null) {
            return Value();
        }
        const auto refuse = [&](const std::string& what) {
            return ParseError("Στην " + p.place() + " το πεδίο " + f.name + what);
        };
        switch (f.type) {
            case FieldType::Integer: {
                if (s.kind != Scalar::Kind::Integer && s.kind != Scalar::Kind::Unsigned) {
                    throw refuse(" πρέπει να είναι ακέραιος αριθμός ή null.");
                }
                // Example: 2147483647 passes and 2147483648 is refused; an Unsigned value can only
                // break the upper bound.
                const bool inRange = s.kind == Scalar::Kind::Integer
                                         ? s.integer >= INT32_MIN && s.integer <= INT32_MAX
                                         : s.whole <= static_cast<std::uint64_t>(INT32_MAX);
                if (!inRange) {
                    throw refuse(" είναι εκτός ορίων.");
                }
                return Value::integer(static_cast<std::int32_t>(
                    s.kind == Scalar::Kind::Integer ? s.integer
                                                    : static_cast<std::int64_t>(s.whole)));
            }
            // A float field takes any JSON number, and integers are converted to double.
            case FieldType::Float:
                switch (s.kind) {
                    case Scalar::Kind::Integer:
                        return Value::real(static_cast<double>(s.integer));
                    case Scalar::Kind::Unsigned:
                        return Value::real(static_cast<double>(s.whole));
                    case Scalar::Kind::Real:
                        return Value::real(s.real);
                    default:
                        throw refuse(" πρέπει να είναι αριθμός ή null.");
                }
            // Every other field type takes text and stores it as code page 1253 bytes; a
            // RangeError from the encoder is reported with its message.
            default:
                if (s.kind != Scalar::Kind::Text) {
                    throw refuse(" πρέπει να είναι κείμενο ή null.");
                }
                try {
                    return Value::bytes(cp1253::encode(*s.text));
                } catch (const RangeError& e) {
                    throw refuse(std::string(": ") + e.what());
                }
        }
    }

    const ExchangeLimits& mLimits;
    std::vector<PartState> mParts;
    std::vector<Level> mLevels;
    bool mStudy = false;
    bool mFormatWrong = false;
    bool mVersionWrong = false;
    std::optional<std::string> mUnknownPart;
    Member mMember = Member::Unknown;
    // Points into mParts, which grows only in the constructor, so this pointer and the ones in
    // Level stay valid.
    PartState* mMemberPart = nullptr;
    std::size_t mRecords = 0;  // of all parts
    // mRecord, mField and mNextField describe the record being read; records cannot nest, so one
    // set is enough.
    std::vector<Value> mRecord;
    int mField = -1;
    std::size_t mNextField = 0;
};

}  // namespace

std::vector<std::vector<std::vector<Value>>> readExchangeDocument(
    std::istream& in, std::span<const ExchangePart> parts, const ExchangeLimits& limits) {
    // Counts megabytes as 1,000,000 bytes, so the default 200 allows 200,000,000 bytes.
    BoundedInput bounded(*in.rdbuf(), limits.megabytes * 1'000'000,
                         "Το αρχείο ανταλλαγής ξεπερνά τα " + groupedDigits(limits.megabytes, '.') +
                             " MB, όσα φτάνουν και για μελέτη " + groupedDigits(kExchangeStudySpaces, '.') +
                             " χώρων.");
    std::istream text(&bounded);
    DocumentReader reader(parts, limits);
    // records() runs only after the whole text was parsed, because every JSON fault throws from
    // parse_error.
    Json::sax_parse(text, &reader);
    return reader.records();
}

}  // namespace dravin

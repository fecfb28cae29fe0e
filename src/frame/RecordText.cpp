/*
 * Turns a value into record text and back. The writer recurses through tables and appends to one
 * string, throwing RecordWriteError on what it cannot express. The reader is a recursive descent
 * parser over a view of the text, with a single position that its methods move forward and
 * sometimes rewind; its failures are thrown inside and become a nil result with a message in
 * readRecordText. The reader accepts more than the writer produces, such as bare names as keys,
 * entries without keys and extra escapes.
 */
#include "frame/RecordText.h"

#include <charconv>
#include <cmath>
#include <system_error>

std::string formatRecordNumber(double n) {
    if (!std::isfinite(n)) throw RecordWriteError("cannot write the non-finite number " + std::to_string(n));
    char buf[40];
    // Rounding to 14 digits hides binary noise: 0.1 + 0.2 is written as 0.3. The buffer is ample,
    // since a long case such as -1.2345678901234e-308 takes 21 characters.
    auto res = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::general, 14);
    return std::string(buf, res.ptr);
}

namespace {

void writeString(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        // A line break is written as a backslash followed by a real line break, which parseString
        // turns back into one.
        case '\n': out += "\\\n"; break;
        case '\r': out += "\\r"; break;
        // All three digits are needed, because the reader takes up to three. A zero byte followed
        // by the character 1 becomes \0001 and reads back as those two characters; a shorter \01
        // would read as byte 1.
        case '\0': out += "\\000"; break;
        default: out += c;
        }
    }
    out += '"';
}

void writeKey(std::string& out, const Key& key) {
    if (key.isBoolean()) out += key.boolean() ? "true" : "false";
    else if (key.isNumber()) out += formatRecordNumber(key.number());
    else writeString(out, key.string());
}

void writeValue(std::string& out, const Value& v, int depth) {
    switch (v.kind()) {
    case Value::Kind::Number: out += formatRecordNumber(v.number()); return;
    case Value::Kind::Boolean: out += v.boolean() ? "true" : "false"; return;
    case Value::Kind::String: writeString(out, v.string()); return;
    case Value::Kind::Table: break;
    default: throw RecordWriteError("cannot write a value of kind " + v.kindName());
    }
    // The outermost table has depth 0, so 64 nested tables pass and the 65th throws. This also
    // ends the recursion for a table that holds itself.
    if (depth >= kRecordMaxDepth) throw RecordWriteError("record nested too deep (or holds itself)");
    out += "{\n";
    for (const auto& [key, item] : v.tableRef()) {
        out += '[';
        writeKey(out, key);
        out += "]=";
        writeValue(out, item, depth + 1);
        out += ",\n";
    }
    out += '}';
}

class Parser {
public:
    // Only a view is kept, so the text must outlive the parser.
    explicit Parser(std::string_view text) : s_(text) {}

    Value parseAll() {
        skipBlanks();
        Value v = parseValue(0);
        skipBlanks();
        if (pos_ != s_.size()) fail("text after the value");
        return v;
    }

    struct Failure {
        std::string message;
    };

private:
    [[noreturn]] void fail(const std::string& what) {
        throw Failure{what + " at byte " + std::to_string(pos_)};
    }

    bool atEnd() const { return pos_ >= s_.size(); }
    // The zero returned at the end matches no expected character, so callers need no separate end
    // test. A real zero byte looks the same, which is why parseString asks atEnd instead.
    char peek() const { return atEnd() ? '\0' : s_[pos_]; }

    void skipBlanks() {
        while (!atEnd() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n')) ++pos_;
    }

    void expect(char c) {
        skipBlanks();
        if (peek() != c) fail(std::string("expected '") + c + "'");
        ++pos_;
    }

    static bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }

    std::string_view readName() {
        std::size_t start = pos_;
        while (!atEnd() && isNameChar(s_[pos_])) ++pos_;
        return s_.substr(start, pos_ - start);
    }

    Value parseValue(int depth) {
        skipBlanks();
        char c = peek();
        if (c == '{') return parseTable(depth + 1);
        if (c == '"') return Value(parseString());
        if (c == '-' || isDigit(c)) return Value(parseNumber());
        if (isNameStart(c)) {
            std::size_t start = pos_;
            std::string_view word = readName();
            if (word == "true") return Value(true);
            if (word == "false") return Value(false);
            // Rewinds so that the reported byte is the start of the word, not its end.
            pos_ = start;
            fail("unexpected word");
        }
        fail(atEnd() ? "unexpected end" : "unexpected character");
    }

    double parseNumber() {
        std::size_t start = pos_;
        if (peek() == '-') ++pos_;
        // Requiring a digit here keeps out forms such as -inf, which from_chars would accept.
        if (!isDigit(peek())) fail("digit expected");
        while (isDigit(peek())) ++pos_;
        if (peek() == '.') {
            ++pos_;
            while (isDigit(peek())) ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (!isDigit(peek())) fail("exponent digits expected");
            while (isDigit(peek())) ++pos_;
        }
        double n = 0;
        auto res = std::from_chars(s_.data() + start, s_.data() + pos_, n, std::chars_format::general);
        // The conversion must succeed and use exactly the characters scanned above. 1e999 passes
        // the scan but is out of range, so it fails here.
        if (res.ec != std::errc() || res.ptr != s_.data() + pos_ || !std::isfinite(n)) {
            pos_ = start;
            fail("number out of range");
        }
        return n;
    }

    std::string parseString() {
        ++pos_;  // opening quote
        std::string out;
        for (;;) {
            if (atEnd()) fail("unterminated string");
            char c = s_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd()) fail("unterminated escape");
            char e = s_[pos_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '\n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            default: {
                if (!isDigit(e)) {
                    --pos_;
                    fail("unknown escape");
                }
                int code = e - '0';
                // Takes at most two more digits: \0651 gives code 65, the letter A, and leaves the
                // 1 as an ordinary character.
                for (int i = 0; i < 2 && isDigit(peek()); ++i) code = code * 10 + (s_[pos_++] - '0');
                if (code > 255) fail("escape above 255");
                out += static_cast<char>(code);
            }
            }
        }
    }

    Key parseKey() {
        skipBlanks();
        char c = peek();
        if (c == '"') return Key(parseString());
        if (c == '-' || isDigit(c)) return Key(parseNumber());
        if (isNameStart(c)) {
            std::string_view word = readName();
            if (word == "true") return Key(true);
            if (word == "false") return Key(false);
        }
        fail("key expected");
    }

    Value parseTable(int depth) {
        // The outermost table arrives with depth 1, so the limit is the writer's: 64 levels are
        // read and the 65th fails.
        if (depth > kRecordMaxDepth) fail("tables nested too deep");
        ++pos_;  // opening brace
        Value table = Value::table();
        Table& t = table.tableRef();
        // Counts only entries without a key: {true, a=1, 5} stores true under 1, 1 under "a" and 5
        // under 2.
        double nextIndex = 1;
        for (;;) {
            skipBlanks();
            if (peek() == '}') {
                ++pos_;
                return table;
            }
            char c = peek();
            if (c == '[') {
                ++pos_;
                Key key = parseKey();
                expect(']');
                expect('=');
                t.set(key, parseValue(depth));
            } else if (isNameStart(c)) {
                std::size_t start = pos_;
                std::string name(readName());
                skipBlanks();
                // A word is a key only if an equals sign follows. Otherwise the position goes back
                // to its start and parseValue reads it as a value, which succeeds just for true
                // and false.
                if (peek() == '=') {
                    ++pos_;
                    t.set(Key(std::move(name)), parseValue(depth));
                } else {
                    pos_ = start;
                    t.set(Key(nextIndex++), parseValue(depth));
                }
            } else {
                t.set(Key(nextIndex++), parseValue(depth));
            }
            skipBlanks();
            // A comma may come right before the closing brace, as in the writer's own output: a
            // table holding 5 under 1 is written as {, [1]=5, and } on three lines, with a comma
            // after the 5.
            if (peek() == ',') {
                ++pos_;
            } else if (peek() != '}') {
                fail("',' or '}' expected");
            }
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string writeRecordText(const Value& value) {
    std::string out;
    writeValue(out, value, 0);
    return out;
}

Value readRecordText(std::string_view text, std::string* error) {
    try {
        return Parser(text).parseAll();
    } catch (const Parser::Failure& f) {
        // On success error is left untouched. No text parses to nil, so a nil result means failure
        // even when the caller passes no error string.
        if (error) *error = f.message;
        return Value();
    }
}

// Touchstone 1.x and 2.0, read line by line into the admittance of port 1.
#include "sweep/touchstone.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace quelmar::sweep {

namespace {

// Turns the text of a network parameter file into rising frequencies in hertz and one complex
// admittance for each. Reader first scans all bytes for size and control characters, then takes
// one meaningful line at a time and hands it to the handler for option lines, keywords, reference
// values or data. The handlers share Reader's state, so order matters: version, option line and
// port count must be settled before a point can be sized. Values collect in a buffer until a point
// is full, which is then converted and appended. The first refusal stops the loop, and the closing
// checks run only without one.
enum class Parameter { kS, kY, kZ };
enum class Format { kRI, kMA, kDB };

struct Options {
    // An option line that leaves a word out keeps the value given here, so a bare "#" means GHz,
    // S, MA and 50 ohms.
    double unit = 1e9;  // hertz per frequency unit
    Parameter parameter = Parameter::kS;
    Format format = Format::kMA;
    double reference = 50.0;
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Neither '\r' nor '\n' counts as blank: NextLine takes those off itself, and the scan in Read
// tests for them separately.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = Lower(c);
    return lower;
}

// At most kMaxQuoted printable ASCII characters of `text`, "?" for others.
std::string Quote(std::string_view text)
{
    std::string quoted;
    // One "?" stands for one byte, so a multi-byte character gives several. Bytes from 0x80 up
    // fail the test whether char is signed or not.
    for (char c : text.substr(0, kMaxQuoted))
        quoted += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (text.size() > kMaxQuoted)
        quoted += "...";
    return quoted;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The next blank-separated word of `text`, taken off its front.
std::string_view NextWord(std::string_view& text)
{
    // The word is a view into the caller's text. An empty one means that nothing but blanks was
    // left, which callers use as their end mark.
    text = Trim(text);
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

// The port count that a 1.x file's name gives (".s2p" -> 2), 0 when none.
int PortsFromName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return 0;
    const std::string extension = LowerCase(name.substr(dot + 1));
    // Three characters are the least that leave a digit between "s" and "p"; "ts" therefore gives
    // 0 and leaves the count to the file's content.
    if (extension.size() < 3 || extension.front() != 's' || extension.back() != 'p')
        return 0;
    int ports = 0;
    for (std::size_t i = 1; i + 1 < extension.size(); ++i) {
        // The bound is tested before the next digit is added, so the number stays below 10010 and
        // a long run of digits cannot overflow the int.
        if (extension[i] < '0' || extension[i] > '9' || ports > 1000)
            return 0;
        ports = ports * 10 + (extension[i] - '0');
    }
    return ports;
}

// Holds the state of one pass over one file. Nothing resets it, so an object serves a single Read,
// and the bytes must outlive it because line_ and the words are views into them.
class Reader {
public:
    Reader(std::string_view bytes, std::string_view fileName) : bytes_(bytes), namedPorts_(PortsFromName(fileName)) {}

    ReadResult Read();

private:
    // One meaningful line: its number and its text without comment and blanks.
    bool NextLine();
    bool Fail(Problem problem, std::size_t line, std::string quoted = {});

    bool ReadVersion(std::string_view text);
    bool ReadOptionLine(std::string_view text);
    bool ReadKeyword(std::string_view text);
    bool ReadData(std::string_view text);
    bool ReadReference(std::string_view text);
    bool EndPoint(std::size_t line);
    bool Finish();

    // A value of the point being read; false after a refusal.
    bool ReadValue(std::string_view word, std::size_t line, double& value);
    std::complex<double> Admittance(double a, double b) const;
    int ValuesPerPoint() const;

    std::string_view bytes_;
    int namedPorts_;
    std::size_t position_ = 0;
    std::size_t lineNumber_ = 0;
    std::string_view line_;

    ReadResult result_;
    bool failed_ = false;
    std::optional<Options> options_;
    bool version2_ = false;
    int ports_ = 0;                   // 0 until known
    bool triangular_ = false;         // 2.0's Lower or Upper matrix format
    std::size_t declaredPoints_ = 0;  // 2.0's [Number of Frequencies]
    bool declaredCount_ = false;
    bool inData_ = false;  // past 2.0's [Network Data]
    bool done_ = false;    // past [Noise Data] or [End]
    bool inInformation_ = false;
    std::size_t referencesWanted_ = 0;  // values of [Reference] still to come
    std::optional<double> reference_;   // port 1's, from [Reference]

    // Empty means that reading stands between two points; the keyword, noise and closing checks
    // all rely on this.
    std::vector<double> point_;  // the values of the point being read
    std::size_t pointLine_ = 0;
};

// Returns false so that a handler can refuse and leave in one statement. A second call would
// overwrite the first refusal, which is why Read stops as soon as failed_ is set.
bool Reader::Fail(Problem problem, std::size_t line, std::string quoted)
{
    failed_ = true;
    result_.ok = false;
    result_.refusal = Refusal{problem, line, std::move(quoted)};
    return false;
}

bool Reader::NextLine()
{
    while (position_ < bytes_.size()) {
        // A last line without '\n' ends at the end of the bytes; position_ then lands one past it
        // and the next call finds nothing.
        const std::size_t end = std::min(bytes_.find('\n', position_), bytes_.size());
        std::string_view line = bytes_.substr(position_, end - position_);
        position_ = end + 1;
        // Blank and comment lines are counted too, so that a refusal names the line an editor
        // shows.
        ++lineNumber_;
        // Measured before the comment is cut off, so an overlong comment is refused as well.
        if (line.size() > kMaxLineBytes)
            return Fail(Problem::kLineTooLong, lineNumber_);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = Trim(line.substr(0, line.find('!')));
        if (!line.empty()) {
            line_ = line;
            return true;
        }
    }
    line_ = {};
    return false;
}

ReadResult Reader::Read()
{
    if (bytes_.size() > kMaxFileBytes) {
        Fail(Problem::kTooLarge, 0);
        return result_;
    }
    // Control characters other than blanks and line ends mark a file that is no text.
    std::size_t line = 1;
    bool blankOnly = true;
    for (char c : bytes_) {
        // With a signed char, bytes from 0x80 up would be negative and look like control
        // characters; as unsigned they pass, so accented letters in a comment do not make a file
        // binary.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            ++line;
        else if (u < 0x20 && c != '\r' && !IsBlank(c)) {
            Fail(Problem::kBinary, line);
            return result_;
        } else if (!IsBlank(c) && c != '\r')
            blankOnly = false;
    }
    // A file of no bytes ends here too. One that holds only comments passes and is refused in
    // Finish for having no data.
    if (blankOnly) {
        Fail(Problem::kEmpty, 0);
        return result_;
    }

    bool first = true;
    // done_ is tested before NextLine, so lines after the end of the network data are not even
    // split off.
    while (!failed_ && !done_ && NextLine()) {
        const std::string_view text = line_;
        // The first meaningful line settles the version: "[" must open a 2.x version line, "#"
        // starts a 1.x file. A number there suggests data whose option line is absent; other text
        // is taken for a different kind of file.
        if (first) {
            first = false;
            if (text.front() == '[') {
                ReadVersion(text);
                continue;
            }
            if (text.front() != '#') {
                double ignored = 0;
                if (ReadCNumber(text, ignored) > 0)
                    Fail(Problem::kMissingOptionLine, lineNumber_);
                else
                    Fail(Problem::kNotTouchstone, lineNumber_, Quote(text));
                break;
            }
        }
        // Tested before everything else because an information block is free text, whose lines may
        // begin with "#" or "[".
        if (inInformation_) {
            if (LowerCase(text).starts_with("[end information]"))
                inInformation_ = false;
        } else if (referencesWanted_ > 0 && text.front() != '[') {
            ReadReference(text);
        } else if (text.front() == '#') {
            // Later option lines are ignored, as 1.x says.
            if (!options_)
                ReadOptionLine(text.substr(1));
        } else if (text.front() == '[') {
            ReadKeyword(text);
        } else {
            ReadData(text);
        }
    }
    // Skipped after a refusal, so that a follow-on complaint such as "no data" does not replace
    // the real cause.
    if (!failed_)
        Finish();
    // After a refusal the sweep may still hold the points read so far, so callers must look at ok
    // first.
    result_.ok = !failed_;
    return result_;
}

// The first line of a 2.0 file: [Version] 2.0 (or a later 2.x).
bool Reader::ReadVersion(std::string_view text)
{
    std::string_view rest = text;
    if (LowerCase(NextWord(rest)) != "[version]")
        return Fail(Problem::kNotTouchstone, lineNumber_, Quote(text));
    const std::string_view version = NextWord(rest);
    if (!version.starts_with("2.") || !NextWord(rest).empty())
        return Fail(Problem::kBadKeyword, lineNumber_, Quote(text));
    version2_ = true;
    return true;
}

bool Reader::ReadOptionLine(std::string_view text)
{
    // Filled locally and stored only at the end, so a refused line leaves options_ unset. Words
    // may come in any order, and of two that set the same thing the later wins.
    Options options;
    while (true) {
        const std::string_view word = NextWord(text);
        if (word.empty())
            break;
        const std::string w = LowerCase(word);
        if (w == "hz")
            options.unit = 1.0;
        else if (w == "khz")
            options.unit = 1e3;
        else if (w == "mhz")
            options.unit = 1e6;
        else if (w == "ghz")
            options.unit = 1e9;
        else if (w == "s")
            options.parameter = Parameter::kS;
        else if (w == "y")
            options.parameter = Parameter::kY;
        else if (w == "z")
            options.parameter = Parameter::kZ;
        else if (w == "g" || w == "h")
            return Fail(Problem::kUnsupportedParameter, lineNumber_, Quote(word));
        else if (w == "ri")
            options.format = Format::kRI;
        else if (w == "ma")
            options.format = Format::kMA;
        else if (w == "db")
            options.format = Format::kDB;
        else if (w == "r") {
            const std::string_view number = NextWord(text);
            double r = 0;
            // The number must use up its whole word, so "50ohm" is refused. When it is absent, the
            // "R" itself is quoted.
            if (number.empty() || ReadCNumber(number, r) != number.size() || !std::isfinite(r) || !(r > 0))
                return Fail(Problem::kBadOption, lineNumber_, Quote(number.empty() ? word : number));
            options.reference = r;
        } else {
            return Fail(Problem::kBadOption, lineNumber_, Quote(word));
        }
    }
    options_ = options;
    return true;
}

// The whole number after a keyword, at least 1.
std::optional<std::size_t> Count(std::string_view text)
{
    const std::string_view word = NextWord(text);
    if (word.empty() || !NextWord(text).empty())
        return std::nullopt;
    std::size_t count = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Held at kMaxPoints + 1, so any number of digits stays free of overflow and still
        // compares as too many points.
        count = std::min<std::size_t>(count * 10 + std::size_t(c - '0'), kMaxPoints + 1);
    }
    if (count == 0)
        return std::nullopt;
    return count;
}

// The checks that hold for every keyword come first: a 2.x file, a closing bracket, no half-read
// point, and an option line already seen. Only then is the keyword itself looked at.
bool Reader::ReadKeyword(std::string_view text)
{
    if (!version2_)
        return Fail(Problem::kBadKeyword, lineNumber_, Quote(text));
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos)
        return Fail(Problem::kBadKeyword, lineNumber_, Quote(text));
    const std::string keyword = LowerCase(text.substr(0, close + 1));
    const std::string_view argument = Trim(text.substr(close + 1));
    if (!point_.empty())
        return Fail(Problem::kIncompletePoint, pointLine_);
    if (keyword == "[version]")
        return Fail(Problem::kBadKeyword, lineNumber_, Quote(text));
    if (!options_)
        return Fail(Problem::kMissingOptionLine, lineNumber_);
    if (keyword == "[number of ports]") {
        const auto count = Count(argument);
        if (!count)
            return Fail(Problem::kBadKeyword, lineNumber_, Quote(text));
        if (*count > std::size_t(kMaxPorts))
            return Fail(Problem::kTooManyPorts, lineNumber_, std::to_string(*count));
        ports_ = int(*count);
    } else if (keyword == "[number of frequencies]") {
        const auto count = Count(argument);
        if (!count)
            return Fail(Problem::kBadKeyword, lineNumber_, Quote(text));
        if (*count > kMaxPoints)
            return Fail(Problem::kTooManyPoints, lineNumber_);
        declaredPoints_ = *count;
        declaredCount_ = true;
    } else if (keyword == "[reference]") {
        // The port count says how many reference values to expect, so it has to come first.
        if (ports_ == 0)
            return Fail(Problem::kMissingKeyword, lineNumber_, "[Number of Ports]");
        referencesWanted_ = std::size_t(ports_);
        if (!argument.empty())
            return ReadReference(argument);
    } else if (keyword == "[matrix format]") {
        const std::string format = LowerCase(argument);
        if (format != "full" && format != "lower" && format != "upper")
            return Fail(Problem::kBadKeyword, lineNumber_, Quote(text));
        // Lower and upper hold equally many entries, and both begin with the entry for port 1, so
        // one flag is enough.
        triangular_ = format != "full";
    } else if (keyword == "[two-port data order]" || keyword == "[number of noise frequencies]" ||
               keyword == "[mixed-mode order]") {
        // S11 comes first whatever the order; the noise data is not read.
    } else if (keyword == "[begin information]") {
        inInformation_ = true;
    } else if (keyword == "[network data]") {
        if (ports_ == 0)
            return Fail(Problem::kMissingKeyword, lineNumber_, "[Number of Ports]");
        if (!declaredCount_)
            return Fail(Problem::kMissingKeyword, lineNumber_, "[Number of Frequencies]");
        inData_ = true;
    } else if (keyword == "[noise data]" || keyword == "[end]") {
        if (!inData_)
            return Fail(Problem::kMissingKeyword, lineNumber_, "[Network Data]");
        done_ = true;
    } else {
        return Fail(Problem::kBadKeyword, lineNumber_, Quote(text));
    }
    return true;
}

bool Reader::ReadReference(std::string_view text)
{
    while (referencesWanted_ > 0) {
        const std::string_view word = NextWord(text);
        if (word.empty())
            return true;  // the rest follow on the next lines
        double r = 0;
        if (ReadCNumber(word, r) != word.size())
            return Fail(Problem::kBadNumber, lineNumber_, Quote(word));
        if (!std::isfinite(r))
            return Fail(Problem::kNotFinite, lineNumber_, Quote(word));
        if (!(r > 0))
            return Fail(Problem::kBadNumber, lineNumber_, Quote(word));
        // The first value belongs to port 1, whose admittance is the one kept; the others are
        // checked and dropped.
        if (!reference_)
            reference_ = r;
        --referencesWanted_;
    }
    if (!NextWord(text).empty())
        return Fail(Problem::kTooManyValues, lineNumber_);
    return true;
}

// One frequency plus two numbers per matrix entry: a full two-port has 1 + 2·4 = 9 values, a
// triangular one 1 + 2·3 = 7, a one-port 3.
int Reader::ValuesPerPoint() const
{
    const int pairs = triangular_ ? ports_ * (ports_ + 1) / 2 : ports_ * ports_;
    return 1 + 2 * pairs;
}

bool Reader::ReadValue(std::string_view word, std::size_t line, double& value)
{
    // A partly read word such as "1.5x" counts as a bad number, not as 1.5.
    if (ReadCNumber(word, value) != word.size())
        return Fail(Problem::kBadNumber, line, Quote(word));
    if (!std::isfinite(value))
        return Fail(Problem::kNotFinite, line, Quote(word));
    return true;
}

bool Reader::ReadData(std::string_view text)
{
    if (!options_)
        return Fail(Problem::kMissingOptionLine, lineNumber_);
    if (version2_ && !inData_)
        return Fail(Problem::kMissingKeyword, lineNumber_, "[Network Data]");
    // Count the line's values first: a 1.x file's port count may come from them,
    // and a two-port's noise data (five values, frequencies starting again) ends its network data.
    std::size_t count = 0;
    for (std::string_view rest = text; !NextWord(rest).empty();)
        ++count;
    if (ports_ == 0) {
        if (namedPorts_ > kMaxPorts)
            return Fail(Problem::kTooManyPorts, 0, std::to_string(namedPorts_));
        if (namedPorts_ > 0)
            ports_ = namedPorts_;
        else if (count == 3 || count == 9)
            ports_ = count == 3 ? 1 : 2;
        else
            return Fail(Problem::kNotTouchstone, lineNumber_, Quote(text));
    }
    // With a last point at 6 GHz, a five-value line starting at 2 GHz begins the noise data. One
    // starting at 7 GHz goes on as the first part of a nine-value point wrapped over lines.
    if (point_.empty() && !version2_ && ports_ == 2 && count == 5 && !result_.sweep.hertz.empty()) {
        double f = 0;
        std::string_view rest = text;
        if (ReadCNumber(NextWord(rest), f) > 0 && f * options_->unit <= result_.sweep.hertz.back()) {
            done_ = true;
            return true;
        }
    }
    const std::size_t wanted = std::size_t(ValuesPerPoint());
    if (point_.empty())
        pointLine_ = lineNumber_;
    // Checked before anything is stored, so point_ never exceeds its size. With five of nine
    // values held, a line of nine more means that the earlier point was cut short, so the refusal
    // names the line where it began.
    if (point_.size() + count > wanted)
        return point_.empty() ? Fail(Problem::kTooManyValues, lineNumber_)
                              : Fail(Problem::kIncompletePoint, pointLine_);
    for (std::string_view rest = text;;) {
        const std::string_view word = NextWord(rest);
        if (word.empty())
            break;
        double value = 0;
        if (!ReadValue(word, lineNumber_, value))
            return false;
        point_.push_back(value);
    }
    if (point_.size() == wanted)
        return EndPoint(pointLine_);
    // A 1.x one-port point stands on one line.
    if (!version2_ && ports_ == 1)
        return Fail(Problem::kIncompletePoint, pointLine_);
    return true;
}

std::complex<double> Reader::Admittance(double a, double b) const
{
    std::complex<double> v;
    const double degrees = std::numbers::pi / 180.0;
    switch (options_->format) {
    case Format::kRI: v = {a, b}; break;
    case Format::kMA: v = std::polar(a, b * degrees); break;
    // The magnitude is 20·log10 of the ratio: −20 dB gives 0.1.
    case Format::kDB: v = std::polar(std::pow(10.0, a / 20.0), b * degrees); break;
    }
    // A [Reference] value takes precedence over the option line's R.
    const double r = reference_.value_or(options_->reference);
    switch (options_->parameter) {
    case Parameter::kS:
        // Y = 1/Z with Z = R(1+S)/(1-S): written so that an open port (S = 1) gives Y = 0.
        return (1.0 - v) / (r * (1.0 + v));
    // 1.x files give Z and Y relative to the reference, 2.x files in ohms and siemens. With R =
    // 50, a 1.x Z of 2 is 100 ohms, hence 0.01 S.
    case Parameter::kZ: return 1.0 / (version2_ ? v : v * r);
    case Parameter::kY: return version2_ ? v : v / r;
    }
    return v;
}

bool Reader::EndPoint(std::size_t line)
{
    const double hertz = point_[0] * options_->unit;
    const std::complex<double> y = Admittance(point_[1], point_[2]);
    // Cleared before the checks, as the values are already converted and the next line must find
    // no point open.
    point_.clear();
    // Also catches the division by zero that an S of exactly −1 or a Z of 0 leads to.
    if (!std::isfinite(hertz) || !std::isfinite(y.real()) || !std::isfinite(y.imag()))
        return Fail(Problem::kNotFinite, line);
    auto& sweep = result_.sweep;
    // Zero is allowed for the first point. Equal frequencies are refused too, because the
    // resonance search divides by the difference between neighbours.
    if (hertz < 0 || (!sweep.hertz.empty() && !(hertz > sweep.hertz.back())))
        return Fail(Problem::kNotRising, line);
    // The declared count is looked at first, so a surplus point is reported as a mismatch even
    // where the general limit is reached as well.
    if (sweep.hertz.size() >= kMaxPoints || (declaredCount_ && sweep.hertz.size() >= declaredPoints_))
        return declaredCount_ && sweep.hertz.size() >= declaredPoints_
                   ? Fail(Problem::kCountMismatch, line, std::to_string(declaredPoints_))
                   : Fail(Problem::kTooManyPoints, line);
    // Both vectors grow together; FindSelfResonance reads them with one index.
    sweep.hertz.push_back(hertz);
    sweep.admittance.push_back(y);
    return true;
}

bool Reader::Finish()
{
    if (!point_.empty())
        return Fail(Problem::kIncompletePoint, pointLine_);
    // [Reference] promised one value per port and the file ended before all had come.
    if (referencesWanted_ > 0)
        return Fail(Problem::kIncompletePoint, lineNumber_);
    if (version2_ && options_ && !inData_)
        return Fail(Problem::kMissingKeyword, 0, "[Network Data]");
    if (result_.sweep.hertz.empty())
        return Fail(Problem::kNoData, 0);
    // Too few points show up only here; too many were already refused in EndPoint.
    if (declaredCount_ && result_.sweep.hertz.size() != declaredPoints_)
        return Fail(Problem::kCountMismatch, 0, std::to_string(declaredPoints_));
    return true;
}

}  // namespace

ReadResult ReadTouchstone(std::string_view bytes, std::string_view fileName) { return Reader(bytes, fileName).Read(); }

}  // namespace quelmar::sweep

// Prints what the core makes of the fuzz seeds and of a table of cases, one
// line per outcome: result texts, binary64 and 80-bit patterns in hex, the
// failure and its message. Built natively on the x87 unit and with emcc on
// MPFR; the two printouts must be the same bytes (compare_outcomes.sh).
//   outcomes fuzz/corpus tests/web/cases.txt
//
// Each corpus folder keeps its fuzz target's input layout. The table has one
// case a line, fields separated by '|', texts in Latin-1:
//   calculate|UNITS|F1|F2|CX   units as three digits, "110" is kHz, kHz, pF
//   read|TEXT                  read with ',' and with '.'
//   write|SSSS|MMMMMMMMMMMMMMMM written with ',' and with '.'
// Lines starting with '#' and empty lines are skipped.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/differential_cases.h"
#include "fuzz/near_power_of_ten.h"

using namespace differential;

namespace {

#if defined(QUELMAR_EXTENDED_X87)
const Side& kSide = kX87Side;
#else
const Side& kSide = kPortableSide;
#endif

std::size_t printed = 0;

void Print(const std::string& name, const std::string& outcome)
{
    std::printf("%s: %s\n", name.c_str(), outcome.c_str());
    ++printed;
}

void PrintReading(const std::string& name, const std::u16string& text)
{
    for (char16_t mark : {u',', u'.'})
        Print(name + " read " + char(mark), Describe(kSide.read(text, mark), kWholeText));
}

void PrintWriting(const std::string& name, Pattern value)
{
    for (char16_t mark : {u',', u'.'})
        Print(name + " write " + char(mark) + ' ' + Describe(value), Utf8(kSide.write(value, mark)));
}

void PrintCalculation(const std::string& name, const CalculationInput& input)
{
    Print(name + " calculate", Describe(kSide.calculate(input.units, input.texts), kWholeText));
}

// An input of the differential target: whatever its first byte asks for.
void PrintDifferential(const std::string& name, Input in)
{
    switch (TakeTask(in)) {
    case Task::Arithmetic: {
        const Pattern a = TakeOperand(in, nullptr);
        const Pattern b = TakeOperand(in, &a);
        Print(name + " arithmetic " + Describe(a) + ", " + Describe(b), Describe(kSide.arithmetic(a, b)));
        break;
    }
    case Task::Reading: PrintReading(name, TakeText(in)); break;
    case Task::Writing: PrintWriting(name, TakeOperand(in, nullptr)); break;
    case Task::Calculation: PrintCalculation(name, TakeCalculation(in)); break;
    }
}

// The write target's inputs: an 80-bit pattern, or a pick near a power of ten.
void PrintWriteSeed(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    Pattern value;
    if (bytes.size() == 10) {
        std::memcpy(&value.significand, bytes.data(), sizeof value.significand);
        std::memcpy(&value.signExponent, bytes.data() + 8, sizeof value.signExponent);
    } else if (bytes.size() == 4) {
        const quelmar::Extended near = quelmar::fuzz::NearPowerOfTen(bytes.data());
        value = {near.significand(), near.signExponent()};
    } else {
        Print(name, "ignored by the write target");
        return;
    }
    PrintWriting(name, value);
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PrintSeed(const std::string& target, const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    if (target == "differential") {
        PrintDifferential(name, Input(bytes.data(), bytes.size()));
    } else if (target == "calculate") {
        PrintCalculation(name, TakeCalculation(Input(bytes.data(), bytes.size())));
    } else if (target == "read_number_text") {
        // UTF-16 units in the machine's order; both machines are little-endian.
        std::u16string units(bytes.size() / 2, u'\0');
        if (!units.empty())
            std::memcpy(units.data(), bytes.data(), units.size() * 2);
        PrintReading(name, units);
    } else if (target == "write_number_text") {
        PrintWriteSeed(name, bytes);
    } else {
        Print(name, "no such fuzz target");
    }
}

void PrintCorpus(const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        PrintSeed(file.parent_path().filename().string(),
                  file.parent_path().filename().string() + '/' + file.filename().string(), ReadBytes(file));
}

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = line.find('|', start)) != std::string_view::npos; start = end + 1)
        fields.push_back(line.substr(start, end - start));
    fields.push_back(line.substr(start));
    return fields;
}

std::uint64_t HexNumber(std::string_view digits) { return std::stoull(std::string(digits), nullptr, 16); }

bool PrintCase(const std::string& name, std::string_view line)
{
    const std::vector<std::string_view> f = Fields(line);
    if (f[0] == "calculate" && f.size() == 5) {
        CalculationInput input{quelmar::fuzz::UnitsFromLine(f[1]), {}};
        for (std::size_t i = 0; i < input.texts.size(); ++i)
            input.texts[i] = quelmar::fuzz::Latin1(f[i + 2]);
        PrintCalculation(name, input);
    } else if (f[0] == "read" && f.size() == 2) {
        PrintReading(name, quelmar::fuzz::Latin1(f[1]));
    } else if (f[0] == "write" && f.size() == 3) {
        PrintWriting(name, {HexNumber(f[2]), std::uint16_t(HexNumber(f[1]))});
    } else {
        return false;
    }
    return true;
}

bool PrintTable(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        if (!PrintCase("cases:" + std::to_string(number), line)) {
            std::fprintf(stderr, "%s:%d: not a case: %s\n", file.string().c_str(), number, line.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER CASES_FILE\n", argv[0]);
        return 2;
    }
    kSide.initialize();
    PrintCorpus(argv[1]);
    if (!PrintTable(argv[2]))
        return 1;
    // A missing corpus or table must not pass as an empty match.
    return printed > 0 ? 0 : 1;
}

// Basic's sequential items: how records split into items and items into values.
#include <gtest/gtest.h>

#include "files/sequential_items.h"

namespace voran {
namespace {

using Kind = SequentialItem::Kind;

// Text is split into bare, quoted and empty items, converted to typed values or tags, and written
// back as records. The reader moves forward through its data, so the order of the calls in each
// test is the order of the items. This helper collects what is left, asking atEnd first because
// item throws at the end.
std::vector<SequentialItem> AllItems(std::string_view data) {
    SequentialReader in(data);
    std::vector<SequentialItem> out;
    while (!in.atEnd())
        out.push_back(in.item());
    return out;
}

TEST(SequentialItems, SplitsRecordsAsInputDoes) {
    struct Case {
        const char* data;
        std::vector<std::pair<Kind, std::string>> items;
    };
    // A line end closes the item before it and starts no new one at the end of the data, so
    // "1,2.5,-3E-02\r\n" gives three items, not four. A comma right before a line end does leave
    // an empty item, as after "x" in the fourth case.
    const Case cases[] = {
        {"1,2.5,-3E-02\r\n", {{Kind::Bare, "1"}, {Kind::Bare, "2.5"}, {Kind::Bare, "-3E-02"}}},
        // A line end separates like a comma, whatever its form.
        {"1\r\n2\n3\r4",
         {{Kind::Bare, "1"}, {Kind::Bare, "2"}, {Kind::Bare, "3"}, {Kind::Bare, "4"}}},
        // Quoted texts keep commas, line breaks and blanks.
        {"\"a, b\r\n c \",7\r\n", {{Kind::Quoted, "a, b\r\n c "}, {Kind::Bare, "7"}}},
        // Empty places between commas and before the line end.
        {"2,,\"x\",\r\n5",
         {{Kind::Bare, "2"},
          {Kind::Empty, ""},
          {Kind::Quoted, "x"},
          {Kind::Empty, ""},
          {Kind::Bare, "5"}}},
        // Blanks around a bare item go; what follows a closing quote is dropped.
        {"  12  ,\"ab\"cd,3", {{Kind::Bare, "12"}, {Kind::Quoted, "ab"}, {Kind::Bare, "3"}}},
        // A quote that never closes takes the rest of the file.
        {"\"open,\r\nend", {{Kind::Quoted, "open,\r\nend"}}},
    };
    for (const Case& c : cases) {
        const auto items = AllItems(c.data);
        // Must stop the test on a mismatch, since the loop below indexes c.items by the position
        // in items.
        ASSERT_EQ(items.size(), c.items.size()) << c.data;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].kind, c.items[i].first) << c.data << " item " << i;
            EXPECT_EQ(items[i].text, c.items[i].second) << c.data << " item " << i;
        }
    }
}

TEST(SequentialItems, CountsTheItemsOfARecord) {
    SequentialReader in("\"x\",1\r\n2,\"a,\r\nb\",,3\r\nlast");
    // Each call also moves past the record it counts, so three calls in a row give 2, 4 and 1 for
    // the three records.
    EXPECT_EQ(in.itemsOfRecord(), 2);
    EXPECT_EQ(in.itemsOfRecord(), 4) << "a quoted comma or line break is no separator";
    EXPECT_EQ(in.lineNumber(), 4);
    EXPECT_EQ(in.itemsOfRecord(), 1);
    EXPECT_TRUE(in.atEnd());
    EXPECT_THROW(in.item(), DesignFileError);
}

TEST(SequentialItems, TaggedItemsKeepTheirKind) {
    // The spelling decides the kind, not the value: 1E+03 is whole but stays a number, and "36" in
    // quotes stays text. 2147483648 is one more than a signed 32-bit integer holds, so it becomes
    // a number.
    SequentialReader in("0,36,-7,1.5,.25,1E+03,\"36\",BK7,,2147483648\r\n");
    EXPECT_EQ(in.readTag("t"), Tagged::integer(0));
    EXPECT_EQ(in.readTag("t"), Tagged::integer(36));
    EXPECT_EQ(in.readTag("t"), Tagged::integer(-7));
    EXPECT_EQ(in.readTag("t"), Tagged::number(1.5));
    EXPECT_EQ(in.readTag("t"), Tagged::number(0.25));
    EXPECT_EQ(in.readTag("t"), Tagged::number(1000));
    EXPECT_EQ(in.readTag("t"), Tagged::text("36"));
    EXPECT_EQ(in.readTag("t"), Tagged::text("BK7"));
    EXPECT_EQ(in.readTag("t"), Tagged());
    EXPECT_EQ(in.readTag("t"), Tagged::number(2147483648.0));

    SequentialReader numbers("7,,\"7\",x");
    EXPECT_EQ(numbers.readNumberTag("n"), Tagged::integer(7));
    EXPECT_EQ(numbers.readNumberTag("n"), Tagged());
    // A quoted 7 is text and is refused, while the empty item before it was accepted as an empty
    // tag.
    EXPECT_THROW(numbers.readNumberTag("n"), DesignFileError);
    EXPECT_THROW(numbers.readNumberTag("n"), DesignFileError);
}

TEST(SequentialItems, NumbersOfEachType) {
    SequentialReader in("-32768,2.5,3.5,,1D2,0.58756,-1.5E-300\r\n");
    EXPECT_EQ(in.readI16("n"), -32768);
    EXPECT_EQ(in.readI16("n"), 2) << "half to even, as Basic converts";
    // 3.5 goes up to 4 where 2.5 went down to 2, as both round to the even neighbour.
    EXPECT_EQ(in.readI32("n"), 4);
    EXPECT_EQ(in.readF64("x"), 0) << "an empty item reads 0";
    // D marks an exponent as E does, so 1D2 is 100.
    EXPECT_EQ(in.readF64("x"), 100);
    EXPECT_EQ(in.readF32("x"), 0.58756f);
    EXPECT_EQ(in.readF64("x"), -1.5e-300);
}

TEST(SequentialItems, RefusesWhatIsNoNumberOfItsType) {
    struct Case {
        const char* data;
        int type; // 0 I16, 1 I32, 2 F32, 3 F64
    };
    // The numerals that are well formed fail by range: 32768 is one above the 16-bit maximum,
    // 1E+10 is above the 32-bit one, 3.5E+38 is above the largest float (about 3.4E+38) and 1E+400
    // is above the largest double.
    const Case cases[] = {
        {"\"12\"", 0}, {"abc", 3},  {"12abc", 3},    {"1 2", 3},   {"1E", 3},
        {"--1", 3},    {".", 3},    {"32768", 0},    {"1E+10", 1}, {"3.5E+38", 2},
        {"1E+400", 3}, {"0x10", 1}, {"\xff\xfe", 3},
    };
    for (const Case& c : cases) {
        // A new reader for each case, so that a refused item cannot affect the next one.
        SequentialReader in(c.data);
        auto read = [&] {
            switch (c.type) {
            case 0: in.readI16("n"); break;
            case 1: in.readI32("n"); break;
            case 2: in.readF32("x"); break;
            default: in.readF64("x"); break;
            }
        };
        EXPECT_THROW(read(), DesignFileError) << c.data;
    }
}

TEST(SequentialItems, ErrorsSayTheLine) {
    SequentialReader in("1\r\n\"a\r\nb\"\r\nx");
    in.item();
    in.item();
    try {
        in.readF64("radius");
        // Reached only if the read did not throw.
        FAIL();
    } catch (const DesignFileError& e) {
        EXPECT_STREQ(e.what(), "line 4: radius: \"x\" is no number");
    }
}

TEST(SequentialItems, WritesRecordsAsWriteDoes) {
    SequentialWriter w;
    w.text("a, \"b\"").whole(-3).single(0.58756f).real(-0.25).real(1e20).endRecord();
    w.tag(Tagged()).tag(Tagged::integer(0)).tag(Tagged::number(25)).tag(Tagged::text("N-BK7"));
    w.tag(Tagged()).endRecord();
    // Double quotes inside a text are written as single ones, so that text does not come back
    // exactly as given. An empty tag writes nothing between its separators, which is why the
    // second record starts and ends with a comma.
    EXPECT_EQ(w.data(), "\"a, 'b'\",-3,0.58756,-0.25,1E+20\r\n,0,25,\"N-BK7\",\r\n");
    // And reads back item for item.
    SequentialReader in(w.data());
    EXPECT_EQ(in.readText(), "a, 'b'");
    EXPECT_EQ(in.readI16("n"), -3);
    EXPECT_EQ(in.readF32("x"), 0.58756f);
    EXPECT_EQ(in.readF64("x"), -0.25);
    EXPECT_EQ(in.readF64("x"), 1e20);
    EXPECT_EQ(in.readTag("t"), Tagged());
    EXPECT_EQ(in.readTag("t"), Tagged::integer(0));
    // Written as number(25) but read as an integer, because the file holds just 25 and the reader
    // goes by the spelling.
    EXPECT_EQ(in.readTag("t"), Tagged::integer(25));
    EXPECT_EQ(in.readTag("t"), Tagged::text("N-BK7"));
    EXPECT_EQ(in.readTag("t"), Tagged());
    EXPECT_TRUE(in.atEnd());
}

} // namespace
} // namespace voran

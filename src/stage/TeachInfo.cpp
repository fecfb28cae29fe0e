/*
 * Builds the table of tutorial steps by stage id, using small makers that fix which optional
 * fields a kind of step leaves unset. A step without a box has to stand last, because the overlay
 * ends the tutorial on the next touch there and would skip later steps.
 */
#include "stage/TeachInfo.h"

namespace {
TeachStep prop(const char* box, const char* ani) { return {box, std::nullopt, std::nullopt, ani}; }
// The pairs in the table differ by 1 or by 8, such as 52 and 51 or 45 and 37.
TeachStep swap(const char* box, int a, int b, const char* ani) { return {box, std::pair{a, b}, true, ani}; }
// A tap repeats its cell, so cell 36 is held as {36, 36}.
TeachStep tap(const char* box, int cell, const char* ani) { return {box, std::pair{cell, cell}, false, ani}; }
// No cut-out: the next touch anywhere ends the tutorial.
TeachStep last(const char* ani) { return {std::nullopt, std::nullopt, std::nullopt, ani}; }
}  // namespace

const std::map<int, TeachEntry>& TeachInfo() {
    // Built on the first call and kept, so the returned reference stays valid. Timeline names need
    // not carry the stage id: stage 32 plays 34_1.
    static const std::map<int, TeachEntry> table = {
        {1, {"TeachChanzi", "TeachLayer", {swap("cz_1", 52, 51, "1"), swap("cz_2", 46, 47, "2")}}},
        {2, {"TeachChanzi", "Teachchanzi",
             {prop("cz_1", "2_1"), tap("cz_2", 36, "2_2"), prop("cz_3", "2_3"), last("2_4")}}},
        {3, {"TeachChanzi", "Teachgouwuche",
             {prop("cz_1", "3_1"), tap("cz_2", 11, "3_2"), prop("cz_3", "3_3"), swap("cz_4", 45, 37, "3_4")}}},
        {4, {"TeachChanzi", "Teachjiayi", {prop("cz_1", "4_jiayi_1"), prop("cz_2", "4_jiayi_2"), last("4_jiayi_3")}}},
        {5, {"TeachChanzi", "Teachmofabang",
             {prop("cz_1", "4_mo_1"), tap("cz_2", 35, "4_mo_2"), prop("cz_3", "4_mo_3"), last("4_mo_4")}}},
        {6, {"TeachChanzi", "Teachzhadan", {swap("cz_1", 37, 36, "5_1")}}},
        {12, {"TeachChanzi", "Teachhua", {swap("cz_1", 39, 38, "12_1")}}},
        {27, {"TeachChanzi", "Teachxiaoji", {prop("cz_1", "27_1"), prop("cz_2", "27_2"), last("27_3")}}},
        {32, {"TeachChanzi", "Teachbingkuai", {last("34_1")}}},
        {58, {"TeachChanzi", "Teachshuichi", {last("61_1")}}},
        {71, {"TeachChanzi", "Teachzangshuiguo", {prop("cz_1", "71_1"), prop("cz_2", "71_2"), last("71_3")}}},
        {74, {"TeachChanzi", "Teachlvdi", {swap("cz_1", 29, 37, "74_1")}}},
        {138, {"TeachChanzi", "Teachzhu", {last("138_1")}}},
        {158, {"TeachChanzi", "Teachnitu", {swap("cz_1", 6, 5, "158_1")}}},
    };
    return table;
}

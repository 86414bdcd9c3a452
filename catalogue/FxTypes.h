/*
 * Binds each effect type's parameter entry array to a descriptor that carries the array's
 * location, its entry count and a block size common to the whole set. Data flows one way: an array
 * is declared with a fixed bound, std::size turns that bound into a constant, and the descriptor
 * captures both for the catalogue's table of types. The array contents are defined elsewhere, so
 * this header fixes only names, bounds and pairings. Each array must be declared before its
 * descriptor, and its bound must agree with the definition. The type numbers exist only in
 * comments, so the compiler does not check them against the order used by the table.
 */
#pragma once
// The entry arrays of the 135 effect types and their descriptors, in type
// order. The descriptors are constants so that Z52407::TABLEARRAY_FX is
// constant data as well; each array's bound is the entry count of its type.

#include <iterator>

#include "catalogue/FxCatalogue.h"

// 0: "No Effect"
extern const SParamDesc TABLE_FXTYPE_nofx_1[2];
// Even the type with no effect has a real array and descriptor, so it can be handled like its
// neighbours without a null case. std::size yields 2 here, not 0. C++ has no zero-length arrays,
// so a type declared in this pattern needs at least one entry.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_nofx_1{TABLE_FXTYPE_nofx_1, std::size(TABLE_FXTYPE_nofx_1), FX_BLOCK_SIZE};
// 1: "Stereo Compressor"
extern const SParamDesc TABLE_FXTYPE_cmp_1[24];
// The count comes from the array's type, not from its contents, so it is known although no entry
// is visible here: the bound 24 makes std::size return 24 at compile time. Declaring the array
// with empty brackets would break this line, because std::size cannot work on an array of unknown
// bound.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_cmp_1{TABLE_FXTYPE_cmp_1, std::size(TABLE_FXTYPE_cmp_1), FX_BLOCK_SIZE};
// 2: "Red Comp"
extern const SParamDesc TABLE_FXTYPE_redcomp_1[12];
// Both uses of the array name must stay the same. Pairing this 12-entry table with the size of
// TABLE_FXTYPE_cmp_1 would still compile, but the descriptor would then claim 24 entries and a
// loop over them would run 12 past the end.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_redcomp_1{TABLE_FXTYPE_redcomp_1, std::size(TABLE_FXTYPE_redcomp_1), FX_BLOCK_SIZE};
// 3: "Stereo Limiter"
extern const SParamDesc TABLE_FXTYPE_lmt_1[35];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_lmt_1{TABLE_FXTYPE_lmt_1, std::size(TABLE_FXTYPE_lmt_1), FX_BLOCK_SIZE};
// 4: "Multiband Limiter"
extern const SParamDesc TABLE_FXTYPE_blmt_1[25];
// The extern on the array matters because a const object at namespace scope otherwise has internal
// linkage. The source that defines the array must see this declaration or repeat extern. Without
// either, its definition stays private to that source and the reference from this descriptor is
// left unresolved at link time.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_blmt_1{TABLE_FXTYPE_blmt_1, std::size(TABLE_FXTYPE_blmt_1), FX_BLOCK_SIZE};
// 5: "Stereo Mastering Limiter"
extern const SParamDesc TABLE_FXTYPE_mlmt_1[12];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_mlmt_1{TABLE_FXTYPE_mlmt_1, std::size(TABLE_FXTYPE_mlmt_1), FX_BLOCK_SIZE};
// 6: "Stereo Gate"
extern const SParamDesc TABLE_FXTYPE_gate_1[26];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_gate_1{TABLE_FXTYPE_gate_1, std::size(TABLE_FXTYPE_gate_1), FX_BLOCK_SIZE};
// 7: "Stereo Parametric 4-Band EQ"
extern const SParamDesc TABLE_FXTYPE_peq_1[46];
// To change the number of entries, alter the bound here together with the definition; the
// descriptor then follows by itself. Going from 46 to 47 makes std::size give 47 with no edit to
// this line. Every source that includes the header must be rebuilt, since the count is compiled in
// as a constant.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_peq_1{TABLE_FXTYPE_peq_1, std::size(TABLE_FXTYPE_peq_1), FX_BLOCK_SIZE};
// 8: "Stereo Graphic 7-Band EQ"
extern const SParamDesc TABLE_FXTYPE_geq_1[21];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_geq_1{TABLE_FXTYPE_geq_1, std::size(TABLE_FXTYPE_geq_1), FX_BLOCK_SIZE};
// 9: "Stereo Exciter"
extern const SParamDesc TABLE_FXTYPE_xct_1[31];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_xct_1{TABLE_FXTYPE_xct_1, std::size(TABLE_FXTYPE_xct_1), FX_BLOCK_SIZE};
// 10: "Stereo Isolator"
extern const SParamDesc TABLE_FXTYPE_isolator_1[35];
// Equal bounds say nothing about equal layouts. This type has 35 entries, as does
// TABLE_FXTYPE_lmt_1, yet they are separate arrays, and an entry index valid for one need not mean
// the same thing in the other.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_isolator_1{TABLE_FXTYPE_isolator_1, std::size(TABLE_FXTYPE_isolator_1), FX_BLOCK_SIZE};
// 11: "Stereo Wah/Auto Wah"
extern const SParamDesc TABLE_FXTYPE_wah_1[38];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_wah_1{TABLE_FXTYPE_wah_1, std::size(TABLE_FXTYPE_wah_1), FX_BLOCK_SIZE};
// 12: "Stereo Vintage/Custom Wah"
extern const SParamDesc TABLE_FXTYPE_vcwah_1[48];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_vcwah_1{TABLE_FXTYPE_vcwah_1, std::size(TABLE_FXTYPE_vcwah_1), FX_BLOCK_SIZE};
// 13: "TAM Wah"
extern const SParamDesc TABLE_FXTYPE_tamwah_1[22];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_tamwah_1{TABLE_FXTYPE_tamwah_1, std::size(TABLE_FXTYPE_tamwah_1), FX_BLOCK_SIZE};
// 14: "Stereo Random Filter"
extern const SParamDesc TABLE_FXTYPE_rflt_1[47];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_rflt_1{TABLE_FXTYPE_rflt_1, std::size(TABLE_FXTYPE_rflt_1), FX_BLOCK_SIZE};
// 15: "Stereo Multi Mode Filter"
extern const SParamDesc TABLE_FXTYPE_mmf_1[43];
// The descriptor can be constexpr although the entries are unknown here, because the address of an
// object with static storage is a constant expression. It can only refer to the array, not copy
// it: reading an entry during constant evaluation would need its initialiser to be visible.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_mmf_1{TABLE_FXTYPE_mmf_1, std::size(TABLE_FXTYPE_mmf_1), FX_BLOCK_SIZE};
// 16: "Stereo Sub Oscillator"
extern const SParamDesc TABLE_FXTYPE_osc_1[27];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_osc_1{TABLE_FXTYPE_osc_1, std::size(TABLE_FXTYPE_osc_1), FX_BLOCK_SIZE};
// 17: "Talking Modulator"
extern const SParamDesc TABLE_FXTYPE_talk_1[38];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_talk_1{TABLE_FXTYPE_talk_1, std::size(TABLE_FXTYPE_talk_1), FX_BLOCK_SIZE};
// 18: "Stereo Decimator"
extern const SParamDesc TABLE_FXTYPE_deci_1[44];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_deci_1{TABLE_FXTYPE_deci_1, std::size(TABLE_FXTYPE_deci_1), FX_BLOCK_SIZE};
// 19: "Stereo Analog Record"
extern const SParamDesc TABLE_FXTYPE_rec_1[35];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_rec_1{TABLE_FXTYPE_rec_1, std::size(TABLE_FXTYPE_rec_1), FX_BLOCK_SIZE};
// 20: "Overdrive/Hi-Gain Wah"
extern const SParamDesc TABLE_FXTYPE_od_1[47];
// This type and number 122 share the stem od and both have 47 entries, so swapping the _1 and _2
// arrays would produce neither a compile error nor a wrong count. Check the suffix on the
// declaration and on both arguments when editing either.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_od_1{TABLE_FXTYPE_od_1, std::size(TABLE_FXTYPE_od_1), FX_BLOCK_SIZE};
// 21: "Stereo Guitar Cabinet"
extern const SParamDesc TABLE_FXTYPE_gcab_1[11];
// The inline keyword gives the program one descriptor object, with one address, however many
// sources include the header. With constexpr alone, each source would get its own copy, and
// comparing descriptor addresses between sources would fail for the same type.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_gcab_1{TABLE_FXTYPE_gcab_1, std::size(TABLE_FXTYPE_gcab_1), FX_BLOCK_SIZE};
// 22: "Stereo Bass Cabinet"
extern const SParamDesc TABLE_FXTYPE_bcab_1[11];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_bcab_1{TABLE_FXTYPE_bcab_1, std::size(TABLE_FXTYPE_bcab_1), FX_BLOCK_SIZE};
// 23: "Bass Amp Model"
extern const SParamDesc TABLE_FXTYPE_bamp_1[29];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_bamp_1{TABLE_FXTYPE_bamp_1, std::size(TABLE_FXTYPE_bamp_1), FX_BLOCK_SIZE};
// 24: "Bass Amp Model + Cabinet"
extern const SParamDesc TABLE_FXTYPE_bampcab_1[34];
// This is a type of its own, not TABLE_FXTYPE_bamp_1 followed by TABLE_FXTYPE_bcab_1. Those have
// 29 and 11 entries, which would add up to 40, while this array has 34. Editing either of the
// other two arrays therefore leaves this one unchanged.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_bampcab_1{TABLE_FXTYPE_bampcab_1, std::size(TABLE_FXTYPE_bampcab_1), FX_BLOCK_SIZE};
// 25: "Treble Booster"
extern const SParamDesc TABLE_FXTYPE_treblebooster_1[12];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_treblebooster_1{TABLE_FXTYPE_treblebooster_1, std::size(TABLE_FXTYPE_treblebooster_1), FX_BLOCK_SIZE};
// 26: "Tube PreAmp Modeling"
extern const SParamDesc TABLE_FXTYPE_tubepre_1[26];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_tubepre_1{TABLE_FXTYPE_tubepre_1, std::size(TABLE_FXTYPE_tubepre_1), FX_BLOCK_SIZE};
// 27: "Stereo Tube PreAmp Modeling"
extern const SParamDesc TABLE_FXTYPE_stubepre_1[26];
// The single leading s is all that separates this name from the previous type's, and both arrays
// have 26 entries. A mix-up would keep the right count and show only as the wrong entries.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_stubepre_1{TABLE_FXTYPE_stubepre_1, std::size(TABLE_FXTYPE_stubepre_1), FX_BLOCK_SIZE};
// 28: "Mic Modeling + PreAmp"
extern const SParamDesc TABLE_FXTYPE_micpre_1[22];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_micpre_1{TABLE_FXTYPE_micpre_1, std::size(TABLE_FXTYPE_micpre_1), FX_BLOCK_SIZE};
// 29: "Stereo Phaser"
extern const SParamDesc TABLE_FXTYPE_phs_1[41];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_phs_1{TABLE_FXTYPE_phs_1, std::size(TABLE_FXTYPE_phs_1), FX_BLOCK_SIZE};
// 30: "Small Phaser"
extern const SParamDesc TABLE_FXTYPE_smallphase_1[11];
// The block size passed here is the same constant that the larger types receive. It does not scale
// with the entry count: this descriptor has 11 entries and TABLEDESC_FXTYPE_phs_1 has 41, yet
// their third values are equal.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_smallphase_1{TABLE_FXTYPE_smallphase_1, std::size(TABLE_FXTYPE_smallphase_1), FX_BLOCK_SIZE};
// 31: "Orange Phaser"
extern const SParamDesc TABLE_FXTYPE_orangephase_1[13];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_orangephase_1{TABLE_FXTYPE_orangephase_1, std::size(TABLE_FXTYPE_orangephase_1), FX_BLOCK_SIZE};
// 32: "Black Phaser"
extern const SParamDesc TABLE_FXTYPE_blackphase_1[13];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_blackphase_1{TABLE_FXTYPE_blackphase_1, std::size(TABLE_FXTYPE_blackphase_1), FX_BLOCK_SIZE};
// 33: "U-VIBE"
extern const SParamDesc TABLE_FXTYPE_uvibe_1[12];
// Brace initialisation rejects narrowing unless the value is a constant that fits the target. The
// count satisfies this even if the descriptor stores it in a type smaller than size_t, because
// std::size is evaluated at compile time and 12 is known to fit.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_uvibe_1{TABLE_FXTYPE_uvibe_1, std::size(TABLE_FXTYPE_uvibe_1), FX_BLOCK_SIZE};
// 34: "Stereo Random Phaser"
extern const SParamDesc TABLE_FXTYPE_rphs_1[44];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_rphs_1{TABLE_FXTYPE_rphs_1, std::size(TABLE_FXTYPE_rphs_1), FX_BLOCK_SIZE};
// 35: "Stereo Envelope Phaser"
extern const SParamDesc TABLE_FXTYPE_ephs_1[30];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_ephs_1{TABLE_FXTYPE_ephs_1, std::size(TABLE_FXTYPE_ephs_1), FX_BLOCK_SIZE};
// 36: "2-Voice Resonator"
extern const SParamDesc TABLE_FXTYPE_reso_1[47];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_reso_1{TABLE_FXTYPE_reso_1, std::size(TABLE_FXTYPE_reso_1), FX_BLOCK_SIZE};
// 37: "Stereo Tremolo"
extern const SParamDesc TABLE_FXTYPE_trml_1[37];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_trml_1{TABLE_FXTYPE_trml_1, std::size(TABLE_FXTYPE_trml_1), FX_BLOCK_SIZE};
// 38: "TEX Tremolo"
extern const SParamDesc TABLE_FXTYPE_textrem_1[13];
// No code runs at start-up to build this descriptor. Constant initialisation is complete before
// any dynamic initialiser executes, so other static objects may read the descriptor's own fields
// whatever order the sources are linked in.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_textrem_1{TABLE_FXTYPE_textrem_1, std::size(TABLE_FXTYPE_textrem_1), FX_BLOCK_SIZE};
// 39: "Stereo Envelope Tremolo"
extern const SParamDesc TABLE_FXTYPE_etrml_1[31];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_etrml_1{TABLE_FXTYPE_etrml_1, std::size(TABLE_FXTYPE_etrml_1), FX_BLOCK_SIZE};
// 40: "Stereo Auto Pan"
extern const SParamDesc TABLE_FXTYPE_pan_1[37];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_pan_1{TABLE_FXTYPE_pan_1, std::size(TABLE_FXTYPE_pan_1), FX_BLOCK_SIZE};
// 41: "Stereo Phaser + Tremolo"
extern const SParamDesc TABLE_FXTYPE_phtr_1[48];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_phtr_1{TABLE_FXTYPE_phtr_1, std::size(TABLE_FXTYPE_phtr_1), FX_BLOCK_SIZE};
// 42: "Stereo Ring Modulator"
extern const SParamDesc TABLE_FXTYPE_ring_1[43];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_ring_1{TABLE_FXTYPE_ring_1, std::size(TABLE_FXTYPE_ring_1), FX_BLOCK_SIZE};
// 43: "Parametric 4-Band EQ - Exciter"
extern const SParamDesc TABLE_FXTYPE_peq_xct_1[43];
// From here a run of types joins two effects under one number. Their arrays are written out
// separately, and their bounds cannot be worked out from the single effects: TABLE_FXTYPE_peq_1
// has 46 entries and TABLE_FXTYPE_xct_1 has 31, but this pair has 43, fewer than the equaliser
// alone.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_peq_xct_1{TABLE_FXTYPE_peq_xct_1, std::size(TABLE_FXTYPE_peq_xct_1), FX_BLOCK_SIZE};
// 44: "Parametric 4-Band EQ - Wah"
extern const SParamDesc TABLE_FXTYPE_peq_wah_1[57];
// This is the largest bound in the header, 57 against 2 for the first type. Arrays of different
// bounds are different C++ types and could not be elements of one array. The descriptors all have
// the type TABLEDESC, which is what allows one table to hold them, with the bound kept as a value.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_peq_wah_1{TABLE_FXTYPE_peq_wah_1, std::size(TABLE_FXTYPE_peq_wah_1), FX_BLOCK_SIZE};
// 45: "Parametric 4-Band EQ - Phaser"
extern const SParamDesc TABLE_FXTYPE_peq_phs_1[56];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_peq_phs_1{TABLE_FXTYPE_peq_phs_1, std::size(TABLE_FXTYPE_peq_phs_1), FX_BLOCK_SIZE};
// 46: "Compressor - Wah/Auto Wah"
extern const SParamDesc TABLE_FXTYPE_cmp_wah_1[46];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_cmp_wah_1{TABLE_FXTYPE_cmp_wah_1, std::size(TABLE_FXTYPE_cmp_wah_1), FX_BLOCK_SIZE};
// 47: "Compressor - Amp Simulation"
extern const SParamDesc TABLE_FXTYPE_cmp_amp_1[30];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_cmp_amp_1{TABLE_FXTYPE_cmp_amp_1, std::size(TABLE_FXTYPE_cmp_amp_1), FX_BLOCK_SIZE};
// 48: "Compressor - Overdrive/Hi-Gain"
extern const SParamDesc TABLE_FXTYPE_cmp_od_1[49];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_cmp_od_1{TABLE_FXTYPE_cmp_od_1, std::size(TABLE_FXTYPE_cmp_od_1), FX_BLOCK_SIZE};
// 49: "Compressor - Parametric 4-Band EQ"
extern const SParamDesc TABLE_FXTYPE_cmp_peq_1[49];
// This array and the one before it both have 49 entries and so have exactly the same C++ type. The
// compiler cannot tell them apart if one name is pasted in place of the other.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_cmp_peq_1{TABLE_FXTYPE_cmp_peq_1, std::size(TABLE_FXTYPE_cmp_peq_1), FX_BLOCK_SIZE};
// 50: "Compressor - Phaser"
extern const SParamDesc TABLE_FXTYPE_cmp_phs_1[45];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_cmp_phs_1{TABLE_FXTYPE_cmp_phs_1, std::size(TABLE_FXTYPE_cmp_phs_1), FX_BLOCK_SIZE};
// 51: "Limiter - Parametric 4-Band EQ"
extern const SParamDesc TABLE_FXTYPE_lmt_peq_1[51];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_lmt_peq_1{TABLE_FXTYPE_lmt_peq_1, std::size(TABLE_FXTYPE_lmt_peq_1), FX_BLOCK_SIZE};
// 52: "Limiter - Phaser"
extern const SParamDesc TABLE_FXTYPE_lmt_phs_1[42];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_lmt_phs_1{TABLE_FXTYPE_lmt_phs_1, std::size(TABLE_FXTYPE_lmt_phs_1), FX_BLOCK_SIZE};
// 53: "Exciter - Compressor"
extern const SParamDesc TABLE_FXTYPE_xct_cmp_1[31];
// The order of the two stems follows the order in the displayed name, here exciter then
// compressor. No array with the stems reversed is declared, so a name must be looked up with its
// parts in this order.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_xct_cmp_1{TABLE_FXTYPE_xct_cmp_1, std::size(TABLE_FXTYPE_xct_cmp_1), FX_BLOCK_SIZE};
// 54: "Exciter - Limiter"
extern const SParamDesc TABLE_FXTYPE_xct_lmt_1[33];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_xct_lmt_1{TABLE_FXTYPE_xct_lmt_1, std::size(TABLE_FXTYPE_xct_lmt_1), FX_BLOCK_SIZE};
// 55: "Exciter - Phaser"
extern const SParamDesc TABLE_FXTYPE_xct_phs_1[39];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_xct_phs_1{TABLE_FXTYPE_xct_phs_1, std::size(TABLE_FXTYPE_xct_phs_1), FX_BLOCK_SIZE};
// 56: "Overdrive/Hi-Gain - Amp Simulation"
extern const SParamDesc TABLE_FXTYPE_od_amp_1[40];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_od_amp_1{TABLE_FXTYPE_od_amp_1, std::size(TABLE_FXTYPE_od_amp_1), FX_BLOCK_SIZE};
// 57: "Overdrive/Hi-Gain - Phaser"
extern const SParamDesc TABLE_FXTYPE_od_phs_1[54];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_od_phs_1{TABLE_FXTYPE_od_phs_1, std::size(TABLE_FXTYPE_od_phs_1), FX_BLOCK_SIZE};
// 58: "Wah - Amp Simulation"
extern const SParamDesc TABLE_FXTYPE_wah_amp_1[37];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_wah_amp_1{TABLE_FXTYPE_wah_amp_1, std::size(TABLE_FXTYPE_wah_amp_1), FX_BLOCK_SIZE};
// 59: "Decimator - Amp Simulation"
extern const SParamDesc TABLE_FXTYPE_deci_amp_1[29];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_deci_amp_1{TABLE_FXTYPE_deci_amp_1, std::size(TABLE_FXTYPE_deci_amp_1), FX_BLOCK_SIZE};
// 60: "Decimator - Compressor"
extern const SParamDesc TABLE_FXTYPE_deci_cmp_1[33];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_deci_cmp_1{TABLE_FXTYPE_deci_cmp_1, std::size(TABLE_FXTYPE_deci_cmp_1), FX_BLOCK_SIZE};
// 61: "Amp Simulation - Tremolo"
extern const SParamDesc TABLE_FXTYPE_amp_trml_1[21];
// The stem amp appears only inside joined names; there is no TABLE_FXTYPE_amp_1 to share entries
// with. The tremolo stem does have its own array, with 37 entries against 21 here, so this type
// cannot be treated as that array with extra entries added.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_amp_trml_1{TABLE_FXTYPE_amp_trml_1, std::size(TABLE_FXTYPE_amp_trml_1), FX_BLOCK_SIZE};
// 62: "Organ Vibrato/Chorus"
extern const SParamDesc TABLE_FXTYPE_organ_vibchs_1[32];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_organ_vibchs_1{TABLE_FXTYPE_organ_vibchs_1, std::size(TABLE_FXTYPE_organ_vibchs_1), FX_BLOCK_SIZE};
// 63: "Rotary Speaker"
extern const SParamDesc TABLE_FXTYPE_rot_1[38];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_rot_1{TABLE_FXTYPE_rot_1, std::size(TABLE_FXTYPE_rot_1), FX_BLOCK_SIZE};
// 64: "Stereo Chorus"
extern const SParamDesc TABLE_FXTYPE_chs_1[37];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_chs_1{TABLE_FXTYPE_chs_1, std::size(TABLE_FXTYPE_chs_1), FX_BLOCK_SIZE};
// 65: "Vintage Chorus"
extern const SParamDesc TABLE_FXTYPE_classicchorus_1[13];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_classicchorus_1{TABLE_FXTYPE_classicchorus_1, std::size(TABLE_FXTYPE_classicchorus_1), FX_BLOCK_SIZE};
// 66: "Black Chorus"
extern const SParamDesc TABLE_FXTYPE_blackchorus_1[15];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_blackchorus_1{TABLE_FXTYPE_blackchorus_1, std::size(TABLE_FXTYPE_blackchorus_1), FX_BLOCK_SIZE};
// 67: "Stereo Harmonic Chorus"
extern const SParamDesc TABLE_FXTYPE_bchs_1[39];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_bchs_1{TABLE_FXTYPE_bchs_1, std::size(TABLE_FXTYPE_bchs_1), FX_BLOCK_SIZE};
// 68: "Stereo Biphase Modulation"
extern const SParamDesc TABLE_FXTYPE_bmod_1[38];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_bmod_1{TABLE_FXTYPE_bmod_1, std::size(TABLE_FXTYPE_bmod_1), FX_BLOCK_SIZE};
// 69: "Multitap Chorus/Delay"
extern const SParamDesc TABLE_FXTYPE_mchs_1[43];
// The displayed name of this type is used again by number 132, so a name cannot serve as a unique
// key. The arrays differ too, with 43 entries here and 54 there, and an entry index from 43 to 53
// is valid only for the later type.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_mchs_1{TABLE_FXTYPE_mchs_1, std::size(TABLE_FXTYPE_mchs_1), FX_BLOCK_SIZE};
// 70: "Ensemble"
extern const SParamDesc TABLE_FXTYPE_ens_1[21];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_ens_1{TABLE_FXTYPE_ens_1, std::size(TABLE_FXTYPE_ens_1), FX_BLOCK_SIZE};
// 71: "Marlowe Ensemble"
extern const SParamDesc TABLE_FXTYPE_mrlw6ens_1[12];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_mrlw6ens_1{TABLE_FXTYPE_mrlw6ens_1, std::size(TABLE_FXTYPE_mrlw6ens_1), FX_BLOCK_SIZE};
// 72: "Stereo Flanger"
extern const SParamDesc TABLE_FXTYPE_flng_1[35];
// The stem is flng for this single effect, but the joined types write fln, as in
// TABLE_FXTYPE_peq_fln_1. Building a joined name from this one, or the reverse, gives an
// identifier that does not exist.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_flng_1{TABLE_FXTYPE_flng_1, std::size(TABLE_FXTYPE_flng_1), FX_BLOCK_SIZE};
// 73: "Vintage Flanger"
extern const SParamDesc TABLE_FXTYPE_classicflanger_1[15];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_classicflanger_1{TABLE_FXTYPE_classicflanger_1, std::size(TABLE_FXTYPE_classicflanger_1), FX_BLOCK_SIZE};
// 74: "Stereo Random Flanger"
extern const SParamDesc TABLE_FXTYPE_rfln_1[42];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_rfln_1{TABLE_FXTYPE_rfln_1, std::size(TABLE_FXTYPE_rfln_1), FX_BLOCK_SIZE};
// 75: "Stereo Envelope Flanger"
extern const SParamDesc TABLE_FXTYPE_efln_1[30];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_efln_1{TABLE_FXTYPE_efln_1, std::size(TABLE_FXTYPE_efln_1), FX_BLOCK_SIZE};
// 76: "Stereo Vibrato"
extern const SParamDesc TABLE_FXTYPE_vib_1[43];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_vib_1{TABLE_FXTYPE_vib_1, std::size(TABLE_FXTYPE_vib_1), FX_BLOCK_SIZE};
// 77: "Stereo Auto Fade Modulation"
extern const SParamDesc TABLE_FXTYPE_autofade_1[41];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_autofade_1{TABLE_FXTYPE_autofade_1, std::size(TABLE_FXTYPE_autofade_1), FX_BLOCK_SIZE};
// 78: "Doppler"
extern const SParamDesc TABLE_FXTYPE_dplr_1[42];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_dplr_1{TABLE_FXTYPE_dplr_1, std::size(TABLE_FXTYPE_dplr_1), FX_BLOCK_SIZE};
// 79: "Detune"
extern const SParamDesc TABLE_FXTYPE_dtn_1[24];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_dtn_1{TABLE_FXTYPE_dtn_1, std::size(TABLE_FXTYPE_dtn_1), FX_BLOCK_SIZE};
// 80: "Pitch Shifter"
extern const SParamDesc TABLE_FXTYPE_ptch_1[33];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_ptch_1{TABLE_FXTYPE_ptch_1, std::size(TABLE_FXTYPE_ptch_1), FX_BLOCK_SIZE};
// 81: "Pitch Shift Modulation"
extern const SParamDesc TABLE_FXTYPE_pmod_1[36];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_pmod_1{TABLE_FXTYPE_pmod_1, std::size(TABLE_FXTYPE_pmod_1), FX_BLOCK_SIZE};
// 82: "Parametric 4-Band EQ - Chorus/Flanger"
extern const SParamDesc TABLE_FXTYPE_peq_fln_1[56];
// A source list with too few initialisers can go unnoticed. The bound stays at 56, the remaining
// entries are initialised as if from empty braces where the type allows it, and std::size still
// counts them. Too many initialisers is a compile error, so only a shortfall needs checking by
// hand.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_peq_fln_1{TABLE_FXTYPE_peq_fln_1, std::size(TABLE_FXTYPE_peq_fln_1), FX_BLOCK_SIZE};
// 83: "Compressor - Chorus/Flanger"
extern const SParamDesc TABLE_FXTYPE_cmp_fln_1[45];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_cmp_fln_1{TABLE_FXTYPE_cmp_fln_1, std::size(TABLE_FXTYPE_cmp_fln_1), FX_BLOCK_SIZE};
// 84: "Limiter - Chorus/Flanger"
extern const SParamDesc TABLE_FXTYPE_lmt_fln_1[45];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_lmt_fln_1{TABLE_FXTYPE_lmt_fln_1, std::size(TABLE_FXTYPE_lmt_fln_1), FX_BLOCK_SIZE};
// 85: "Exciter - Chorus/Flanger"
extern const SParamDesc TABLE_FXTYPE_xct_fln_1[37];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_xct_fln_1{TABLE_FXTYPE_xct_fln_1, std::size(TABLE_FXTYPE_xct_fln_1), FX_BLOCK_SIZE};
// 86: "Overdrive/Hi-Gain - Chorus/Flanger"
extern const SParamDesc TABLE_FXTYPE_od_fln_1[52];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_od_fln_1{TABLE_FXTYPE_od_fln_1, std::size(TABLE_FXTYPE_od_fln_1), FX_BLOCK_SIZE};
// 87: "Phaser - Chorus/Flanger"
extern const SParamDesc TABLE_FXTYPE_phs_fln_1[47];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_phs_fln_1{TABLE_FXTYPE_phs_fln_1, std::size(TABLE_FXTYPE_phs_fln_1), FX_BLOCK_SIZE};
// 88: "Grain Shifter"
extern const SParamDesc TABLE_FXTYPE_grainsft_1[33];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_grainsft_1{TABLE_FXTYPE_grainsft_1, std::size(TABLE_FXTYPE_grainsft_1), FX_BLOCK_SIZE};
// 89: "L/C/R Delay"
extern const SParamDesc TABLE_FXTYPE_lcdly_1[40];
// The delays from here to number 95 have partners with BPM in their names from number 99 on, but
// the distance is not constant. This type is 89 and its partner is 99, ten apart, while the
// panning delays are 94 and 103, nine apart, because number 93 has no such partner. Do not derive
// one number from the other.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_lcdly_1{TABLE_FXTYPE_lcdly_1, std::size(TABLE_FXTYPE_lcdly_1), FX_BLOCK_SIZE};
// 90: "Stereo/Cross Delay"
extern const SParamDesc TABLE_FXTYPE_sdly_1[36];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_sdly_1{TABLE_FXTYPE_sdly_1, std::size(TABLE_FXTYPE_sdly_1), FX_BLOCK_SIZE};
// 91: "Stereo Multitap Delay"
extern const SParamDesc TABLE_FXTYPE_mdly_1[37];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_mdly_1{TABLE_FXTYPE_mdly_1, std::size(TABLE_FXTYPE_mdly_1), FX_BLOCK_SIZE};
// 92: "Stereo Modulation Delay"
extern const SParamDesc TABLE_FXTYPE_modd_1[50];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_modd_1{TABLE_FXTYPE_modd_1, std::size(TABLE_FXTYPE_modd_1), FX_BLOCK_SIZE};
// 93: "Stereo Dynamic Delay"
extern const SParamDesc TABLE_FXTYPE_edly_1[26];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_edly_1{TABLE_FXTYPE_edly_1, std::size(TABLE_FXTYPE_edly_1), FX_BLOCK_SIZE};
// 94: "Stereo Auto Panning Delay"
extern const SParamDesc TABLE_FXTYPE_pdly_1[42];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_pdly_1{TABLE_FXTYPE_pdly_1, std::size(TABLE_FXTYPE_pdly_1), FX_BLOCK_SIZE};
// 95: "Tape Echo"
extern const SParamDesc TABLE_FXTYPE_tapeecho_1[52];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_tapeecho_1{TABLE_FXTYPE_tapeecho_1, std::size(TABLE_FXTYPE_tapeecho_1), FX_BLOCK_SIZE};
// 96: "Echo Plus"
extern const SParamDesc TABLE_FXTYPE_echoplus_1[17];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_echoplus_1{TABLE_FXTYPE_echoplus_1, std::size(TABLE_FXTYPE_echoplus_1), FX_BLOCK_SIZE};
// 97: "Auto Reverse"
extern const SParamDesc TABLE_FXTYPE_reverse_1[23];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_reverse_1{TABLE_FXTYPE_reverse_1, std::size(TABLE_FXTYPE_reverse_1), FX_BLOCK_SIZE};
// 98: "Sequence BPM Delay"
extern const SParamDesc TABLE_FXTYPE_seqdly_1[32];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_seqdly_1{TABLE_FXTYPE_seqdly_1, std::size(TABLE_FXTYPE_seqdly_1), FX_BLOCK_SIZE};
// 99: "L/C/R BPM Delay"
extern const SParamDesc TABLE_FXTYPE_lcbpmdly_1[47];
// The BPM partner has its own array and may be longer than the plain one: 47 entries here against
// 40 in TABLE_FXTYPE_lcdly_1. The difference varies by type, so code that moves values between
// partners cannot rely on a fixed shift of the index.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_lcbpmdly_1{TABLE_FXTYPE_lcbpmdly_1, std::size(TABLE_FXTYPE_lcbpmdly_1), FX_BLOCK_SIZE};
// 100: "Stereo BPM Delay"
extern const SParamDesc TABLE_FXTYPE_bpmdly_1[41];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_bpmdly_1{TABLE_FXTYPE_bpmdly_1, std::size(TABLE_FXTYPE_bpmdly_1), FX_BLOCK_SIZE};
// 101: "Stereo BPM Multitap Delay"
extern const SParamDesc TABLE_FXTYPE_mdlybpm_1[46];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_mdlybpm_1{TABLE_FXTYPE_mdlybpm_1, std::size(TABLE_FXTYPE_mdlybpm_1), FX_BLOCK_SIZE};
// 102: "Stereo BPM Modulation Delay"
extern const SParamDesc TABLE_FXTYPE_moddbpm_1[51];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_moddbpm_1{TABLE_FXTYPE_moddbpm_1, std::size(TABLE_FXTYPE_moddbpm_1), FX_BLOCK_SIZE};
// 103: "Stereo BPM Auto Panning Delay"
extern const SParamDesc TABLE_FXTYPE_pdlybpm_1[45];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_pdlybpm_1{TABLE_FXTYPE_pdlybpm_1, std::size(TABLE_FXTYPE_pdlybpm_1), FX_BLOCK_SIZE};
// 104: "Tape Echo BPM"
extern const SParamDesc TABLE_FXTYPE_tapeechobpm_1[52];
// Here the two partners have equal bounds, 52 each, unlike the other BPM delays. That makes this
// pair the one where exchanging the arrays would leave the count correct.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_tapeechobpm_1{TABLE_FXTYPE_tapeechobpm_1, std::size(TABLE_FXTYPE_tapeechobpm_1), FX_BLOCK_SIZE};
// 105: "Reverb Hall"
extern const SParamDesc TABLE_FXTYPE_hall_1[28];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_hall_1{TABLE_FXTYPE_hall_1, std::size(TABLE_FXTYPE_hall_1), FX_BLOCK_SIZE};
// 106: "Reverb Plate"
extern const SParamDesc TABLE_FXTYPE_wplt_1[28];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_wplt_1{TABLE_FXTYPE_wplt_1, std::size(TABLE_FXTYPE_wplt_1), FX_BLOCK_SIZE};
// 107: "Reverb Room"
extern const SParamDesc TABLE_FXTYPE_room_1[33];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_room_1{TABLE_FXTYPE_room_1, std::size(TABLE_FXTYPE_room_1), FX_BLOCK_SIZE};
// 108: "Reverb Bright Room"
extern const SParamDesc TABLE_FXTYPE_broom_1[33];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_broom_1{TABLE_FXTYPE_broom_1, std::size(TABLE_FXTYPE_broom_1), FX_BLOCK_SIZE};
// 109: "Reverb2 Spring"
extern const SParamDesc TABLE_FXTYPE_amplexrevspring_1[13];
// This type and the next three each have 13 entries in an array of their own. The entries are not
// shared, so a change meant for the whole group has to be made in four arrays, and a new bound in
// four declarations.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_amplexrevspring_1{TABLE_FXTYPE_amplexrevspring_1, std::size(TABLE_FXTYPE_amplexrevspring_1), FX_BLOCK_SIZE};
// 110: "Reverb2 Hall"
extern const SParamDesc TABLE_FXTYPE_amplexrevhall_1[13];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_amplexrevhall_1{TABLE_FXTYPE_amplexrevhall_1, std::size(TABLE_FXTYPE_amplexrevhall_1), FX_BLOCK_SIZE};
// 111: "Reverb2 Plate"
extern const SParamDesc TABLE_FXTYPE_amplexrevplate_1[13];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_amplexrevplate_1{TABLE_FXTYPE_amplexrevplate_1, std::size(TABLE_FXTYPE_amplexrevplate_1), FX_BLOCK_SIZE};
// 112: "Reverb2 Room"
extern const SParamDesc TABLE_FXTYPE_amplexrevroom_1[13];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_amplexrevroom_1{TABLE_FXTYPE_amplexrevroom_1, std::size(TABLE_FXTYPE_amplexrevroom_1), FX_BLOCK_SIZE};
// 113: "Early Reflections"
extern const SParamDesc TABLE_FXTYPE_er_1[28];
// Number 134 repeats this displayed name and this bound of 28, leaving the number and the _2
// suffix as the visible difference. Anything that selects between the two has to use the type
// number or the descriptor, not the text or the count.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_er_1{TABLE_FXTYPE_er_1, std::size(TABLE_FXTYPE_er_1), FX_BLOCK_SIZE};
// 114: "Parametric 4-Band EQ - Multitap Delay"
extern const SParamDesc TABLE_FXTYPE_peq_dly_1[55];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_peq_dly_1{TABLE_FXTYPE_peq_dly_1, std::size(TABLE_FXTYPE_peq_dly_1), FX_BLOCK_SIZE};
// 115: "Compressor - Multitap Delay"
extern const SParamDesc TABLE_FXTYPE_cmp_dly_1[44];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_cmp_dly_1{TABLE_FXTYPE_cmp_dly_1, std::size(TABLE_FXTYPE_cmp_dly_1), FX_BLOCK_SIZE};
// 116: "Limiter - Multitap Delay"
extern const SParamDesc TABLE_FXTYPE_lmt_dly_1[41];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_lmt_dly_1{TABLE_FXTYPE_lmt_dly_1, std::size(TABLE_FXTYPE_lmt_dly_1), FX_BLOCK_SIZE};
// 117: "Exciter - Multitap Delay"
extern const SParamDesc TABLE_FXTYPE_xct_dly_1[38];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_xct_dly_1{TABLE_FXTYPE_xct_dly_1, std::size(TABLE_FXTYPE_xct_dly_1), FX_BLOCK_SIZE};
// 118: "Overdrive/Hi-Gain - Multitap Delay"
extern const SParamDesc TABLE_FXTYPE_od_dly_1[50];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_od_dly_1{TABLE_FXTYPE_od_dly_1, std::size(TABLE_FXTYPE_od_dly_1), FX_BLOCK_SIZE};
// 119: "Chorus/Flanger - Multitap Delay"
extern const SParamDesc TABLE_FXTYPE_fln_dly_1[46];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_fln_dly_1{TABLE_FXTYPE_fln_dly_1, std::size(TABLE_FXTYPE_fln_dly_1), FX_BLOCK_SIZE};
// 120: "Reverb - Gate"
extern const SParamDesc TABLE_FXTYPE_rev_gate_1[43];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_rev_gate_1{TABLE_FXTYPE_rev_gate_1, std::size(TABLE_FXTYPE_rev_gate_1), FX_BLOCK_SIZE};
// 121: "Stereo Multiband Limiter"
extern const SParamDesc TABLE_FXTYPE_blmt_2[25];
// The suffix changes from _1 to _2 at this number and stays so to the end, numbers 121 to 134.
// Some of these reuse an earlier stem, as blmt does from number 4, and others have no _1 form. The
// suffix is part of the identifier, so the earlier descriptor remains a distinct object.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_blmt_2{TABLE_FXTYPE_blmt_2, std::size(TABLE_FXTYPE_blmt_2), FX_BLOCK_SIZE};
// 122: "Overdrive/Hyper Gain Wah"
extern const SParamDesc TABLE_FXTYPE_od_2[47];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_od_2{TABLE_FXTYPE_od_2, std::size(TABLE_FXTYPE_od_2), FX_BLOCK_SIZE};
// 123: "Guitar Amp Model + Parametric 4-Band EQ"
extern const SParamDesc TABLE_FXTYPE_gamppeq_2[48];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_gamppeq_2{TABLE_FXTYPE_gamppeq_2, std::size(TABLE_FXTYPE_gamppeq_2), FX_BLOCK_SIZE};
// 124: "Guitar Amp Model CLEAN"
extern const SParamDesc TABLE_FXTYPE_gampjazzclean_2[17];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_gampjazzclean_2{TABLE_FXTYPE_gampjazzclean_2, std::size(TABLE_FXTYPE_gampjazzclean_2), FX_BLOCK_SIZE};
// 125: "Guitar Amp Model SUPER"
extern const SParamDesc TABLE_FXTYPE_gampsuper4x10_2[17];
// This type, the one before and the two after each have 17 entries, and their arrays therefore
// share one C++ type. Only the name ties a descriptor to the right amp model.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_gampsuper4x10_2{TABLE_FXTYPE_gampsuper4x10_2, std::size(TABLE_FXTYPE_gampsuper4x10_2), FX_BLOCK_SIZE};
// 126: "Guitar Amp Model TWEED"
extern const SParamDesc TABLE_FXTYPE_gamptweed2x12_2[17];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_gamptweed2x12_2{TABLE_FXTYPE_gamptweed2x12_2, std::size(TABLE_FXTYPE_gamptweed2x12_2), FX_BLOCK_SIZE};
// 127: "Guitar Amp Model US-HG"
extern const SParamDesc TABLE_FXTYPE_gampxtchead_2[17];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_gampxtchead_2{TABLE_FXTYPE_gampxtchead_2, std::size(TABLE_FXTYPE_gampxtchead_2), FX_BLOCK_SIZE};
// 128: "Bass Tube Amp Model + Cabinet"
extern const SParamDesc TABLE_FXTYPE_bamptubecab_2[33];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_bamptubecab_2{TABLE_FXTYPE_bamptubecab_2, std::size(TABLE_FXTYPE_bamptubecab_2), FX_BLOCK_SIZE};
// 129: "Stereo Mic Modeling + PreAmp"
extern const SParamDesc TABLE_FXTYPE_micpre_2[22];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_micpre_2{TABLE_FXTYPE_micpre_2, std::size(TABLE_FXTYPE_micpre_2), FX_BLOCK_SIZE};
// 130: "Vocoder"
extern const SParamDesc TABLE_FXTYPE_vocoder_2[35];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_vocoder_2{TABLE_FXTYPE_vocoder_2, std::size(TABLE_FXTYPE_vocoder_2), FX_BLOCK_SIZE};
// 131: "Rotary Speaker Overdrive"
extern const SParamDesc TABLE_FXTYPE_rot_2[49];
// The later form is longer than its _1 namesake, 49 entries against 38 in TABLE_FXTYPE_rot_1. Code
// that walks the entries should take the count from the descriptor in hand; using 38 for both
// would skip the last 11 here.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_rot_2{TABLE_FXTYPE_rot_2, std::size(TABLE_FXTYPE_rot_2), FX_BLOCK_SIZE};
// 132: "Multitap Chorus/Delay"
extern const SParamDesc TABLE_FXTYPE_mchs_2[54];
inline constexpr TABLEDESC TABLEDESC_FXTYPE_mchs_2{TABLE_FXTYPE_mchs_2, std::size(TABLE_FXTYPE_mchs_2), FX_BLOCK_SIZE};
// 133: "Stereo Pitch Shifter"
extern const SParamDesc TABLE_FXTYPE_ptch_2[35];
// An inline variable must have the same definition in every source that includes it. FX_BLOCK_SIZE
// must therefore have one value throughout the program, and redefining it for a single source
// would break that rule without any diagnostic being required.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_ptch_2{TABLE_FXTYPE_ptch_2, std::size(TABLE_FXTYPE_ptch_2), FX_BLOCK_SIZE};
// 134: "Early Reflections"
extern const SParamDesc TABLE_FXTYPE_er_2[28];
// Number 134 closes the sequence that starts at 0, which gives 135 types. Adding one after it
// leaves the existing numbers alone, whereas inserting one earlier shifts each later number by one
// and affects whatever has stored them.
inline constexpr TABLEDESC TABLEDESC_FXTYPE_er_2{TABLE_FXTYPE_er_2, std::size(TABLE_FXTYPE_er_2), FX_BLOCK_SIZE};

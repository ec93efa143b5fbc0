/*
 * Walks a compiled formula's item array recursively from its root index and works out the operand
 * it stands for. Items refer to their operands by index, and references travel up the tree unread
 * until an operator, a conversion or a numeric parameter needs the value, at which point
 * GXOperandDeref fetches it from the cell. Errors leave the recursion as a C++ exception thrown by
 * GXEvalRaise, and GXEvaluate turns that exception into an error operand. GXCellEvaluate sits on
 * top: it evaluates a cell's code, converts the result to a cell value and stores it when it
 * differs from the old one. One static state holds the position of the running evaluation;
 * GXEvaluate saves and restores it, so an evaluation may start another.
 */
#include "grid/formula/GXEvaluator.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "grid/formula/GXErrorText.h"
#include "grid/formula/GXFunctionHook.h"

namespace {

// Error numbers are also indexes for GXErrorText, which GXCellEvaluate uses for the sheet message,
// so a number here must keep matching its text there.
constexpr uint32_t kErrBlank = 60;
constexpr uint32_t kErrDivZero = 70;
constexpr uint32_t kErrIllegalRef = 89;
constexpr uint32_t kErrBadCat = 91;
constexpr uint32_t kErrInvalidCell = 110;
constexpr uint32_t kErrModZero = 122;
constexpr uint32_t kErrNonNumeric = 128;
constexpr uint32_t kErrOperandError = 133;
constexpr uint32_t kErrTooBig = 136;
constexpr uint32_t kErrCatTypes = 140;
constexpr uint32_t kErrRangeOperands = 141;
constexpr uint32_t kErrRangeResult = 149;
constexpr uint32_t kErrStringTooLong = 150;
constexpr uint32_t kErrUnresolvedName = 283;
constexpr uint32_t kErrUnconsumed = 284;

// Thrown by GXEvalRaise and caught in GXEvaluate; being local to this file, the type can't be
// caught by name elsewhere.
struct EvalRaised {
  uint32_t code;
  uint32_t extra;
};

// The state of the running evaluation; saved and restored around each one.
struct GX_EVAL_STATE {
  // 0 means that no evaluation is running; GXEvalRunning tests just this field.
  int sheet = 0;
  const char* function = nullptr;
  int row = 0;
  int col = 0;
  // Written by GXEvalRaise and read by GXEvaluate after the catch, before the outer state is put
  // back.
  uint32_t errorCode = 0;
  uint32_t errorExtra = 0;
  // Points at a local vector of GXCallFunction, so it is valid only while the function's entry
  // runs.
  std::vector<GX_OPERAND>* args = nullptr;
};

// A single instance serves the whole process without a lock, so evaluations must not run on two
// threads at once.
GX_EVAL_STATE& GXEvalState() {
  static GX_EVAL_STATE state;
  return state;
}

GX_OPERAND Number(double value) {
  GX_OPERAND o;
  o.kind = GX_OPND_NUMBER;
  o.number = value;
  return o;
}

GX_OPERAND ErrorOperand(uint32_t code, uint32_t extra = 0) {
  GX_OPERAND o;
  o.kind = GX_OPND_ERROR;
  o.errorCode = code;
  o.errorExtra = extra;
  return o;
}

class Evaluator {
 public:
  // Keeps a reference to the items, so the vector must outlive the evaluator and stay unchanged
  // during the walk.
  Evaluator(int sheet, const std::vector<GX_ITEM>& items) : sheet_(sheet), items_(items) {}

  // Cells and ranges come back as references, not values, because the range operator and some
  // function parameters need the position itself.
  GX_OPERAND GXEvalItem(int index) {
    // A missing operand has a negative index, so it ends here as an error instead of reading
    // outside the vector.
    if (index < 0 || index >= static_cast<int>(items_.size())) GXEvalRaise(kErrUnconsumed);
    const GX_ITEM& item = items_[index];
    GX_OPERAND o;
    switch (item.kind) {
      case GX_ITEM_OPERATOR:
        return GXEvalOperator(item);
      case GX_ITEM_NUMBER:
        return Number(item.number);
      case GX_ITEM_STRING:
        o.kind = GX_OPND_TEXT;
        o.text = item.text;
        return o;
      case GX_ITEM_CELL:
        o.kind = GX_OPND_CELLREF;
        o.ref = item.ref;
        return o;
      case GX_ITEM_RANGE:
        o.kind = GX_OPND_RANGE;
        o.ref = item.ref;
        return o;
      case GX_ITEM_NAMED_CELL:
      case GX_ITEM_NAMED_RANGE:
        if (!item.name) GXEvalRaise(kErrIllegalRef);
        o.kind = item.kind == GX_ITEM_NAMED_CELL ? GX_OPND_CELLREF : GX_OPND_RANGE;
        // The reference is read through the name at each evaluation, so a changed name takes
        // effect at the next one without recompiling the formula.
        o.ref = item.name->ref;
        return o;
      case GX_ITEM_NAME:
        // GXEvalRaise throws, so control does not run on into the next case.
        GXEvalRaise(kErrUnresolvedName);
      case GX_ITEM_FUNCTION:
        return GXCallFunction(index);
      case GX_ITEM_RELATIVE:
        return Relative(item);
      default:
        GXEvalRaise(kErrUnconsumed);
    }
  }

 private:
  // A relative reference's offset, whole. One no number can be added to a
  // cell's place without overflow (or no number at all) names no cell.
  static long long Offset(double value) {
    // With offsets kept inside 2^62, adding a row or column cannot overflow a long long. The test
    // is written negated because NaN compares false with both bounds and must be refused too.
    constexpr double kMost = 4611686018427387904.0;  // 2^62
    const double whole = std::trunc(value);
    if (!(whole > -kMost && whole < kMost)) GXEvalRaise(kErrInvalidCell);
    return static_cast<long long>(whole);
  }

  // Adds the offsets to the position of the cell being evaluated, so the same items give a
  // different cell for each place they are evaluated at. From row 5, an offset of -2.7 is cut to
  // -2 and gives row 3.
  GX_OPERAND Relative(const GX_ITEM& item) {
    const GX_EVAL_STATE& st = GXEvalState();
    long long row = st.row, col = st.col;
    // A negative item index means that this axis has no offset and keeps the evaluating cell's own
    // row or column.
    if (item.rowOffset >= 0) row += Offset(GXOperandToNumber(sheet_, GXEvalItem(item.rowOffset)));
    if (item.colOffset >= 0) col += Offset(GXOperandToNumber(sheet_, GXEvalItem(item.colOffset)));
    GX_REF ref;
    // The sums are cut to 24 bits for the row and 13 for the column before the check below. Row 1
    // with offset -1 gives 0 and is refused; column 0 with offset -1 becomes 8191, which is then
    // compared with kGXMaxCol.
    ref.SetRow1(static_cast<int>(row & 0xFFFFFF));
    ref.SetCol1(static_cast<int>(col & 0x1FFF));
    ref.Set(GX_REF::kOneCell, true);
    if (ref.Row1() <= 0 || ref.Col1() > kGXMaxCol) GXEvalRaise(kErrInvalidCell);
    GXRefNormalize(ref);
    GX_OPERAND o;
    o.kind = GX_OPND_CELLREF;
    o.ref = ref;
    return o;
  }

  double Num(const GX_OPERAND& o) { return GXOperandToNumber(sheet_, o); }
  int32_t Int(const GX_OPERAND& o) { return GXOperandToInt(sheet_, o); }

  // Unary operators keep their operand in right. Where both operands are evaluated, that happens
  // before either is converted, so an error raised inside the right one comes out ahead of a
  // non-numeric left one.
  GX_OPERAND GXEvalOperator(const GX_ITEM& item) {
    switch (item.op) {
      case GX_OP_ADD:
      case GX_OP_SUB:
      case GX_OP_MUL:
      case GX_OP_DIV:
      case GX_OP_POW: {
        GX_OPERAND l = GXEvalItem(item.left), r = GXEvalItem(item.right);
        double a = Num(l), b = Num(r);
        switch (item.op) {
          case GX_OP_ADD: return Number(a + b);
          case GX_OP_SUB: return Number(a - b);
          case GX_OP_MUL: return Number(a * b);
          case GX_OP_DIV:
            if (b == 0) GXEvalRaise(kErrDivZero);
            return Number(a / b);
          default: {
            double v = std::pow(a, b);
            // A power with no real result, such as -8 to 0.5, and one that overflows from finite
            // operands, such as 0 to -1 or 10 to 400, share the division error. An infinity that
            // was already in an operand may pass through.
            if (std::isnan(v) || (std::isinf(v) && std::isfinite(a) && std::isfinite(b))) GXEvalRaise(kErrDivZero);
            return Number(v);
          }
        }
      }
      case GX_OP_PLUS:
        return Number(Num(GXEvalItem(item.right)));
      case GX_OP_NEG:
        return Number(-Num(GXEvalItem(item.right)));
      case GX_OP_MOD: {
        GX_OPERAND l = GXEvalItem(item.left), r = GXEvalItem(item.right);
        int32_t a = Int(l), b = Int(r);
        if (b == 0) GXEvalRaise(kErrModZero);
        // The remainder by -1 is 0 for every integer, but computing -2147483648 % -1 overflows in
        // C++, so it is answered without dividing.
        if (b == -1) return Number(0);
        return Number(a % b);
      }
      case GX_OP_AND: {
        // A zero on the left settles the result, and the right side is not evaluated, so an error
        // there does not show. The or operator below does the same for a non-zero left side.
        if (Num(GXEvalItem(item.left)) == 0) return Number(0);
        return Number(Num(GXEvalItem(item.right)) != 0 ? 1 : 0);
      }
      case GX_OP_OR: {
        if (Num(GXEvalItem(item.left)) != 0) return Number(1);
        return Number(Num(GXEvalItem(item.right)) != 0 ? 1 : 0);
      }
      case GX_OP_NOT:
        return Number(Num(GXEvalItem(item.right)) == 0 ? 1 : 0);
      case GX_OP_CAT:
        return Concatenate(item);
      case GX_OP_BITOR:
      case GX_OP_BITXOR:
      case GX_OP_SHL:
      case GX_OP_SHR: {
        GX_OPERAND l = GXEvalItem(item.left), r = GXEvalItem(item.right);
        int32_t a = Int(l), b = Int(r);
        uint32_t ua = static_cast<uint32_t>(a);
        // The count is taken as unsigned modulo 32, which keeps the shift defined: 33 shifts by 1
        // and -1 shifts by 31. The left shift works on the unsigned copy to avoid signed overflow,
        // while the right shift uses the signed value so that -8 >> 1 gives -4.
        unsigned shift = static_cast<uint32_t>(b) % 32;
        switch (item.op) {
          case GX_OP_BITOR: return Number(static_cast<int32_t>(ua | static_cast<uint32_t>(b)));
          case GX_OP_BITXOR: return Number(static_cast<int32_t>(ua ^ static_cast<uint32_t>(b)));
          case GX_OP_SHL: return Number(static_cast<int32_t>(ua << shift));
          default: return Number(a >> shift);
        }
      }
      case GX_OP_BITNOT:
        return Number(~Int(GXEvalItem(item.right)));
      case GX_OP_EQ:
      case GX_OP_NE:
      case GX_OP_LT:
      case GX_OP_GT:
      case GX_OP_LE:
      case GX_OP_GE:
        return Compare(item);
      case GX_OP_COND: {
        // The condition is in left, and right must lead to an extension item that holds the two
        // branches. Only the chosen branch is evaluated, so errors in the other one don't matter.
        if (item.right < 0 || items_[item.right].kind != GX_ITEM_EXTENSION) GXEvalRaise(kErrUnconsumed);
        const GX_ITEM& ext = items_[item.right];
        return Num(GXEvalItem(item.left)) != 0 ? GXEvalItem(ext.left) : GXEvalItem(ext.right);
      }
      case GX_OP_RANGE: {
        GX_OPERAND l = GXEvalItem(item.left), r = GXEvalItem(item.right);
        // Both sides must still be single-cell references; a number or a range on either side is
        // refused.
        if (l.kind != GX_OPND_CELLREF || r.kind != GX_OPND_CELLREF) GXEvalRaise(kErrRangeOperands);
        GX_OPERAND o;
        o.kind = GX_OPND_RANGE;
        o.ref = l.ref;
        o.ref.Set(GX_REF::kOneCell, false);
        o.ref.SetRow2(r.ref.Row1());
        o.ref.SetCol2(r.ref.Col1());
        // The right operand is a single cell, so its absolute marks sit on its first corner and
        // have to be moved to the second corner of the new range.
        o.ref.Set(GX_REF::kAbsRow2, r.ref.Has(GX_REF::kAbsRow1));
        o.ref.Set(GX_REF::kAbsCol2, r.ref.Has(GX_REF::kAbsCol1));
        GXRefNormalize(o.ref);
        return o;
      }
      case GX_OP_PERCENT:
        return Number(Num(GXEvalItem(item.right)) * 0.01);
      case GX_OP_ERROR:
        // Returned, not raised: an operator that needs a value raises it on conversion, while a
        // function parameter that is not coerced receives it as an operand.
        return ErrorOperand(kErrIllegalRef);
      default:
        GXEvalRaise(kErrUnconsumed);
    }
  }

  // Joins two texts, but takes the bitwise and of two numbers: 6 and 3 give 2. A text with a
  // number is refused. Two blank cells are both error operands when blanks don't count as zero, so
  // they pass the kind test and Int raises their blank error.
  GX_OPERAND Concatenate(const GX_ITEM& item) {
    GX_OPERAND l = GXEvalItem(item.left), r = GXEvalItem(item.right);
    if (!GXOperandDeref(sheet_, l) || !GXOperandDeref(sheet_, r)) GXEvalRaise(kErrBadCat);
    if (l.kind != r.kind) GXEvalRaise(kErrCatTypes);
    if (l.kind == GX_OPND_TEXT) {
      if (l.text.size() + r.text.size() > kGXMaxText) GXEvalRaise(kErrStringTooLong);
      l.text += r.text;
      return l;
    }
    return Number(Int(l) & Int(r));
  }

  GX_OPERAND Compare(const GX_ITEM& item) {
    // Indexed by distance from GX_OP_EQ, so the six comparison operators must stay consecutive and
    // in this order.
    static const uint32_t kIllegal[] = {94, 90, 93, 96, 92, 95};  // ==, !=, <, >, <=, >=
    uint32_t illegal = kIllegal[item.op - GX_OP_EQ];
    GX_OPERAND l = GXEvalItem(item.left), r = GXEvalItem(item.right);
    if (!GXOperandDeref(sheet_, l)) GXEvalRaise(illegal);
    if (!GXOperandDeref(sheet_, r)) GXEvalRaise(illegal);
    int cmp;
    // After dereferencing, a blank cell is an error operand unless blanks count as zero, so
    // comparing it with a number lands here as well: the number is unequal to it and counts as
    // greater, whichever side it is on.
    if (l.kind != r.kind) {
      // Every text counts as less than every non-text; different kinds are
      // never equal.
      bool leftText = l.kind == GX_OPND_TEXT;
      switch (item.op) {
        case GX_OP_EQ: return Number(0);
        case GX_OP_NE: return Number(1);
        case GX_OP_LT:
        case GX_OP_LE: return Number(leftText ? 1 : 0);
        default: return Number(leftText ? 0 : 1);
      }
    }
    if (l.kind == GX_OPND_TEXT) {
      cmp = GXCompareText(l.text, r.text);
    } else {
      // Two error operands compare by code, which makes two blank cells equal.
      double a = l.kind == GX_OPND_ERROR ? static_cast<double>(l.errorCode) : l.number;
      double b = r.kind == GX_OPND_ERROR ? static_cast<double>(r.errorCode) : r.number;
      cmp = a < b ? -1 : a > b ? 1 : 0;
    }
    bool result = false;
    switch (item.op) {
      case GX_OP_EQ: result = cmp == 0; break;
      case GX_OP_NE: result = cmp != 0; break;
      case GX_OP_LT: result = cmp < 0; break;
      case GX_OP_GT: result = cmp > 0; break;
      case GX_OP_LE: result = cmp <= 0; break;
      default: result = cmp >= 0; break;
    }
    return Number(result ? 1 : 0);
  }

  // Brings an argument of a numeric parameter to a number where it can.
  void Coerce(GX_OPERAND& o) {
    switch (o.kind) {
      case GX_OPND_NUMBER:
      case GX_OPND_RANGE:
      case GX_OPND_NA:
      case GX_OPND_UNEVALUATED:
        return;
      case GX_OPND_ERROR:
        GXEvalRaise(o.errorCode, o.errorExtra);
      case GX_OPND_CELLREF:
        GXOperandDeref(sheet_, o);
        // A blank cell arrives as an error operand unless the sheet counts blanks as zero, so it
        // is refused for a numeric parameter.
        if (o.kind == GX_OPND_ERROR || o.kind == GX_OPND_NA) GXEvalRaise(kErrNonNumeric);
        break;
      default:
        break;
    }
    // Takes the leading number of the text, so "12abc" gives 12 and "abc" gives 0. This is looser
    // than GXOperandToNumber, which refuses such texts.
    if (o.kind == GX_OPND_TEXT) o = Number(strtod(o.text.c_str(), nullptr));
  }

  // Arguments form a chain: the function's right is the first argument item, each argument's right
  // is the next, and a negative index ends the list. An argument's left is the root of its
  // expression.
  GX_OPERAND GXCallFunction(int index) {
    const GX_ITEM& fn = items_[index];
    GX_EVAL_STATE& st = GXEvalState();
    if (!fn.function) GXEvalRaise(kErrUnresolvedName);
    st.function = fn.function->name.c_str();
    std::vector<GX_OPERAND> args;
    for (int a = fn.right; a >= 0; a = items_[a].right) {
      const GX_ITEM& arg = items_[a];
      // The function gets the item vector and an index in place of a value, so it can decide
      // whether and when to evaluate the expression.
      if (arg.flags & kGXItemUnevaluated) {
        GX_OPERAND o;
        o.kind = GX_OPND_UNEVALUATED;
        o.items = &items_;
        o.index = arg.left;
        args.push_back(o);
        continue;
      }
      GX_OPERAND o = GXEvalItem(arg.left);
      // Arguments with other parameter types go in as evaluated, so a cell argument stays a
      // reference for the function.
      if (arg.paramType >= 0 && arg.paramType <= 2) Coerce(o);
      args.push_back(std::move(o));
    }
    GX_OPERAND result;
    // Set after all arguments are evaluated, because a nested call among them clears this pointer
    // when it returns.
    st.args = &args;
    if (!fn.function->noCall && fn.function->entry) fn.function->entry(result, args);
    // Reached when the entry returns normally. A raise unwinds past this line and keeps its code
    // for GXEvaluate.
    st.errorCode = 0;
    st.args = nullptr;
    return result;
  }

  int sheet_;
  const std::vector<GX_ITEM>& items_;
};

}  // namespace

bool GXEvalRunning() { return GXEvalState().sheet != 0; }

// Call this only beneath GXEvaluate, whose handler is the one that stops the exception. The code
// also goes into the state, from where it reaches the engine's errorCode.
void GXEvalRaise(uint32_t code, uint32_t extra) {
  GX_EVAL_STATE& st = GXEvalState();
  st.errorCode = code;
  st.errorExtra = extra;
  throw EvalRaised{code, extra};
}

GX_OPERAND GXEvaluate(int sheet, int row, int col, const std::vector<GX_ITEM>& items, int root) {
  GX_EVAL_STATE saved = GXEvalState();
  GX_EVAL_STATE& st = GXEvalState();
  GX_ENGINE_STATE* engine = GXEngineState();
  engine->errorFlag = 0;
  st = GX_EVAL_STATE{};
  // Sheet 0 is stored as -1, because 0 would make GXEvalRunning report that nothing is running.
  st.sheet = sheet ? sheet : -1;
  st.row = row;
  st.col = col;
  GX_OPERAND result;
  try {
    Evaluator evaluator(sheet, items);
    result = evaluator.GXEvalItem(root);
  } catch (const EvalRaised& e) {
    engine->errorFlag = 1;
    result = ErrorOperand(e.code, e.extra);
  }
  // Must come before the state is restored, which overwrites the code. A formula that merely
  // returns an error operand, as GX_OP_ERROR does, leaves both flag and code at 0.
  engine->errorCode = static_cast<int>(engine->errorFlag ? st.errorCode : 0);
  st = saved;
  return result;
}

// Replaces a cell reference with the cell's value in place and returns 1; numbers and texts pass
// unchanged. Ranges and other kinds return 0 untouched. A return of 1 doesn't promise a usable
// value: the operand may have become N/A or the blank error, so callers must look at its kind. An
// error operand passed in is raised.
int GXOperandDeref(int sheet, GX_OPERAND& o) {
  switch (o.kind) {
    case GX_OPND_NUMBER:
    case GX_OPND_TEXT:
      return 1;
    case GX_OPND_ERROR:
      GXEvalRaise(o.errorCode, o.errorExtra);
    case GX_OPND_CELLREF:
      break;
    default:
      return 0;
  }
  GX_SHEET* s = GXSheetGet(sheet);
  GX_CELL* cell = GXCellFind(sheet, o.ref.Row1(), o.ref.Col1());
  // A placeholder cell is treated like a missing one.
  int kind = cell && cell->Kind() != GX_KIND_PLACEHOLDER ? cell->ValueKind() : GX_VALUE_NONE;
  switch (kind) {
    case GX_VALUE_NA:
      o = GX_OPERAND{};
      o.kind = GX_OPND_NA;
      return 1;
    case GX_VALUE_ERROR:
      // During an evaluation, a cell that depends on a failed one gets the operand error, not a
      // copy of the original code.
      if (GXEvalRunning()) GXEvalRaise(kErrOperandError);
      o = ErrorOperand(kErrBlank);
      return 1;
    case GX_VALUE_NUMBER:
      o = Number(cell->value.number);
      return 1;
    case GX_VALUE_LONG_TEXT:
    case GX_VALUE_SHORT_TEXT: {
      std::string text = cell->Text();
      o = GX_OPERAND{};
      o.kind = GX_OPND_TEXT;
      o.text = std::move(text);
      return 1;
    }
    default:
      o = s && s->blankZero ? Number(0) : ErrorOperand(kErrBlank);
      return 1;
  }
}

// Works on a copy, so the caller's operand stays a reference. Text is not parsed, so "12" is
// refused; just an empty text counts as 0, and that only when the sheet treats blanks as zero.
double GXOperandToNumber(int sheet, const GX_OPERAND& operand) {
  GX_OPERAND o = operand;
  switch (o.kind) {
    case GX_OPND_NUMBER:
      return o.number;
    case GX_OPND_ERROR:
      GXEvalRaise(o.errorCode, o.errorExtra);
    case GX_OPND_CELLREF:
      GXOperandDeref(sheet, o);
      if (o.kind == GX_OPND_NUMBER) return o.number;
      if (o.kind != GX_OPND_TEXT) GXEvalRaise(kErrNonNumeric);
      [[fallthrough]];
    case GX_OPND_TEXT: {
      GX_SHEET* s = GXSheetGet(sheet);
      if (s && s->blankZero && o.text.empty()) return 0;
      GXEvalRaise(kErrNonNumeric);
    }
    default:
      GXEvalRaise(kErrNonNumeric);
  }
}

// More lenient with cells than with direct operands: a reference to a text, blank or N/A cell
// gives 0, while a text given directly raises.
int32_t GXOperandToInt(int sheet, const GX_OPERAND& operand) {
  GX_OPERAND o = operand;
  switch (o.kind) {
    case GX_OPND_NUMBER:
      break;
    case GX_OPND_CELLREF:
      GXOperandDeref(sheet, o);
      if (o.kind != GX_OPND_NUMBER) return 0;
      break;
    case GX_OPND_ERROR:
      GXEvalRaise(o.errorCode, o.errorExtra);
    default:
      GXEvalRaise(kErrNonNumeric);
  }
  double v = o.number;
  // Accepts the signed and the unsigned 32-bit range together. Values from 2147483648 up keep
  // their bit pattern, so 4294967295 becomes -1; fractions are cut toward zero.
  if (std::isnan(v) || v >= 4294967296.0 || v <= -2147483649.0) GXEvalRaise(kErrTooBig);
  auto wide = static_cast<long long>(std::trunc(v));
  return static_cast<int32_t>(static_cast<uint32_t>(wide));
}

// Trailing white space is ignored, but the first character is kept, so "ab " equals "ab" while " "
// differs from an empty text. The order is by bytes: case matters, and "10" comes before "2".
int GXCompareText(const std::string& a, const std::string& b) {
  auto trim = [](std::string s) {
    size_t end = s.size();
    while (end > 1 && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    s.resize(end);
    return s;
  };
  // strcmp's magnitude differs between library builds; callers get the sign only.
  const int order = strcmp(trim(a).c_str(), trim(b).c_str());
  return (order > 0) - (order < 0);
}

// Turns a formula's result into something a cell can hold. A lone reference takes the value of its
// cell, and a blank cell gives the blank error unless the sheet counts blanks as zero.
GX_VALUE GXOperandToValue(int sheet, const GX_OPERAND& operand) {
  GX_VALUE v;
  if (operand.kind == GX_OPND_ERROR) {
    v.kind = GX_VALUE_ERROR;
    v.errorCode = operand.errorCode;
    v.errorExtra = operand.errorExtra;
    return v;
  }
  GX_OPERAND o = operand;
  if (o.kind == GX_OPND_CELLREF) {
    // Outside a running evaluation a cell holding an error gives the blank
    // error instead of raising.
    GX_EVAL_STATE saved = GXEvalState();
    GXEvalState().sheet = 0;
    GXOperandDeref(sheet, o);
    GXEvalState() = saved;
  }
  switch (o.kind) {
    case GX_OPND_NUMBER:
      v.kind = GX_VALUE_NUMBER;
      v.number = o.number;
      break;
    case GX_OPND_TEXT:
      // Texts of any length are marked long here; GXCellEvaluate derives the short or long kind
      // from the size.
      v.kind = GX_VALUE_LONG_TEXT;
      v.text = o.text;
      break;
    // One cell can't hold a range, so a formula whose result is a range shows an error.
    case GX_OPND_RANGE:
    case GX_OPND_CELLREF:
      v.kind = GX_VALUE_ERROR;
      v.errorCode = kErrRangeResult;
      break;
    case GX_OPND_NA:
      v.kind = GX_VALUE_NA;
      break;
    case GX_OPND_ERROR:
      v.kind = GX_VALUE_ERROR;
      v.errorCode = o.errorCode;
      v.errorExtra = o.errorExtra;
      break;
    default:
      v.kind = GX_VALUE_NONE;
      break;
  }
  return v;
}

// Keeps one message per arming: the first call disarms the sheet, and later ones are dropped until
// messageArmed is set again.
void GXSheetMessage(int sheet, int row, int col, const std::string& text) {
  GX_SHEET* s = GXSheetGet(sheet);
  if (!s || !s->messageArmed) return;
  const char* letters = GXColumnToLetters(col);
  s->message = std::string("Cell ") + (letters ? letters : "") + std::to_string(row) + ": " + text;
  s->messageArmed = 0;
}

// Returns 0 if the cell has no code to evaluate and 1 otherwise, even when the value stays the
// same. A differing result is stored and marked with kGXChanged; this function sets that flag but
// doesn't clear it.
int GXCellEvaluate(int sheet, GX_CELL* cell) {
  if (!cell || !cell->code || cell->code->root < 0) return 0;
  GX_OPERAND result = GXEvaluate(sheet, cell->row, cell->col, cell->code->items, cell->code->root);
  GX_VALUE v = GXOperandToValue(sheet, result);
  switch (v.kind) {
    case GX_VALUE_NA:
      if (cell->ValueKind() != GX_VALUE_NA) {
        GXCellStoreValue(cell, v);
        cell->flags |= kGXChanged;
      }
      break;
    case GX_VALUE_ERROR:
      // The same error with the same extra text is not news, so it neither marks the cell nor uses
      // up the armed message.
      if (cell->ValueKind() == GX_VALUE_ERROR && cell->value.error.code == v.errorCode &&
          cell->value.error.extra == v.errorExtra)
        break;
      GXCellStoreValue(cell, v);
      cell->flags |= kGXChanged;
      GXSheetMessage(sheet, cell->row, cell->col,
                     "ERROR: " + GXErrorExtraText(v.errorExtra) + " " + GXErrorText(static_cast<int>(v.errorCode)) + " ");
      break;
    case GX_VALUE_NUMBER:
      if (cell->ValueKind() == GX_VALUE_NUMBER && cell->value.number == v.number) break;
      GXCellStoreValue(cell, v);
      cell->flags |= kGXChanged;
      break;
    case GX_VALUE_LONG_TEXT: {
      std::string text = v.text.size() > kGXMaxText ? v.text.substr(0, kGXMaxText) : v.text;
      // Eight characters still fit into the cell itself and nine need the long form, so the stored
      // kind has to be compared along with the text.
      int wanted = text.size() > 8 ? GX_VALUE_LONG_TEXT : GX_VALUE_SHORT_TEXT;
      if (cell->ValueKind() == wanted && cell->Text() == text) break;
      GXCellStoreValue(cell, v);
      cell->flags |= kGXChanged;
      break;
    }
    default:
      if (cell->ValueKind() != v.kind) {
        GXCellStoreValue(cell, v);
        cell->flags |= kGXChanged;
      }
      break;
  }
  return 1;
}

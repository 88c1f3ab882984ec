#!/usr/bin/env python3
"""Reference values of the calculator's functions, computed once with mpmath.

Run by hand (Debian's python3-mpmath) from the repository root:

    /usr/bin/python3 tools/reference/make_references.py

and commit what it writes under tests/engine/references/:

- functions.tsv: cases of every unary and binary function key, typed as a user
  types them (KEY, angle unit, the typed left operand, the typed right operand
  or "-", the expected value). The expected value is the correctly rounded
  double of the function at the double nearest the typed decimal, written with
  17 significant digits; "error" where the engine refuses the key, "nonfinite"
  where the value overflows or is undefined (the read-out shows -error-).
- sweep.txt: for the functions that the program computes in long double, the
  results over the arguments of the sweep test (which generates the same
  arguments from the same seed, splitmix64 below), with 21 significant digits
  so that the test measures errors in fractions of an ulp.
"""
import fractions
import math
import os
import random
import sys

import mpmath

mpmath.mp.prec = 256

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'tests', 'engine', 'references')
DBL_MAX = sys.float_info.max
UNITS = {'deg': 0, 'rad': 1, 'grad': 2}
QUARTER = {'deg': 90, 'grad': 100}


def rounded(x):
    """The mpmath value as the nearest double, or None beyond the range."""
    if not mpmath.isfinite(x):
        return None
    v = float(mpmath.mpf(x))  # mpmath rounds to nearest
    if math.isinf(v):
        return None
    return v


def text17(v):
    return '%.17g' % v


def exact(v):
    return mpmath.mpf(v)  # a double converts exactly


# ---------------------------------------------------------------- functions

def reduced_angle(v, unit):
    """v modulo the full circle, exactly (a Fraction in [0, F))."""
    full = 4 * QUARTER[unit]
    return fractions.Fraction(v) % full


def to_mp(fr):
    return mpmath.mpf(fr.numerator) / fr.denominator


def trig(name, v, unit):
    if unit == 'rad':
        x = exact(v)
        return {'Sin': mpmath.sin, 'Cos': mpmath.cos, 'Tan': mpmath.tan}[name](x)
    q = QUARTER[unit]
    r = reduced_angle(v, unit)
    sin_zero = r % (2 * q) == 0
    cos_zero = (r - q) % (2 * q) == 0
    y = to_mp(r) * mpmath.pi / (2 * q)
    if name == 'Sin':
        return mpmath.mpf(0) if sin_zero else mpmath.sin(y)
    if name == 'Cos':
        return mpmath.mpf(0) if cos_zero else mpmath.cos(y)
    if cos_zero:
        return 'error'
    return mpmath.mpf(0) if sin_zero else mpmath.tan(y)


def from_radians(x, unit):
    if unit == 'rad':
        return x
    return x * 2 * QUARTER[unit] / mpmath.pi


def factorial(v):
    if v == math.floor(v):
        n = int(v)
        if n < 0 or n > 150:
            return 'error'
        return mpmath.mpf(math.factorial(n))
    if math.trunc(v) > 150:
        return 'error'
    return mpmath.gamma(exact(v) + 1)


def decimal15(v):
    """The digits of |v| rounded to 15 significant digits, as a Fraction."""
    return fractions.Fraction('%.14e' % abs(v))


def frac_part(v):
    a = abs(v)
    if a < 1:
        return exact(v)
    d = decimal15(v)
    f = d - math.floor(d)
    return to_mp(f) * (1 if v >= 0 else -1)


def int_part(v):
    a = abs(v)
    if a < 1:
        return mpmath.mpf(0)
    return mpmath.mpf(math.trunc(v))


def dms(v):
    # The seconds are truncated from the double of Frac x 3600, as the program
    # takes them; the result is the decimal D.MMSS.
    i = math.trunc(v)
    f = float(frac_part(v))
    t = math.trunc(f * 3600)
    m, s = abs(t) // 60, abs(t) % 60
    sgn = -1 if t < 0 else 1
    return mpmath.mpf(i) + sgn * (mpmath.mpf(m * 100 + s) / 10000)


def unary(name, v, unit):
    x = exact(v)
    if name in ('Sin', 'Cos', 'Tan'):
        return trig(name, v, unit)
    if name == 'SquareRoot':
        return 'error' if v < 0 else mpmath.sqrt(x)
    if name == 'Reciprocal':
        return 'error' if v == 0 else 1 / x
    if name == 'Square':
        return x * x
    if name == 'Log10':
        return 'error' if v <= 0 else mpmath.log10(x)
    if name == 'LogE':
        return 'error' if v <= 0 else mpmath.log(x)
    if name == 'PowerOf10':
        return mpmath.power(10, x)
    if name == 'PowerOfE':
        return mpmath.exp(x)
    if name == 'Factorial':
        return factorial(v)
    if name == 'ArcSin':
        return 'error' if abs(v) > 1 else from_radians(mpmath.asin(x), unit)
    if name == 'ArcCos':
        return 'error' if abs(v) > 1 else from_radians(mpmath.acos(x), unit)
    if name == 'ArcTan':
        return from_radians(mpmath.atan(x), unit)
    if name == 'Sinh':
        return mpmath.sinh(x)
    if name == 'Cosh':
        return mpmath.cosh(x)
    if name == 'Tanh':
        return mpmath.tanh(x)
    if name == 'ArcSinh':
        return mpmath.asinh(x)
    if name == 'ArcCosh':
        return 'nonfinite' if v < 1 else mpmath.acosh(x)
    if name == 'ArcTanh':
        return 'nonfinite' if abs(v) >= 1 else mpmath.atanh(x)
    if name == 'IntegerPart':
        return int_part(v)
    if name == 'FractionPart':
        return frac_part(v)
    if name == 'Not':
        return mpmath.mpf(-math.trunc(v) - 1)
    if name == 'DegreesToDms':
        return dms(v)
    raise ValueError(name)


def binary(name, a, b):
    x, y = exact(a), exact(b)
    if name == 'Add':
        return x + y
    if name == 'Subtract':
        return x - y
    if name == 'Multiply':
        return x * y
    if name == 'Divide':
        return 'error' if b == 0 else x / y
    if name == 'Power':
        if a < 0 and b != math.floor(b):
            return 'nonfinite'
        if a == 0 and b < 0:
            return 'nonfinite'
        return mpmath.power(x, y)
    if name == 'Root':
        if a < 0:
            return 'nonfinite'
        return mpmath.power(x, 1 / y)
    if name == 'Mod':
        if b == 0:
            return 'error'
        r = fractions.Fraction(abs(a)) % fractions.Fraction(abs(b))
        sign = (1 if a >= 0 else -1) * (1 if b >= 0 else -1)
        return to_mp(r) * sign
    if name in ('Permutations', 'Combinations'):
        n, k = math.trunc(a), math.trunc(b)
        if not (0 <= k <= n <= 100):
            return 'error'
        f = math.perm if name == 'Permutations' else math.comb
        return mpmath.mpf(f(n, k))
    if name in ('And', 'Or', 'Xor'):
        i, j = math.trunc(a), math.trunc(b)
        r = {'And': i & j, 'Or': i | j, 'Xor': i ^ j}[name]
        return mpmath.mpf(r)
    if name in ('ShiftLeft', 'ShiftRight'):
        i, c = math.trunc(a), math.trunc(b)
        left = (name == 'ShiftLeft') != (c < 0)
        c = abs(c)
        m = abs(i)
        r = (m << c) & (2**64 - 1) if left else m >> c
        return mpmath.mpf(r if i >= 0 else -r)
    raise ValueError(name)


def expected_text(value):
    if isinstance(value, str):
        return value
    v = rounded(value)
    if v is None:
        return 'nonfinite'
    return text17(v + 0.0)


def sweep_text(value):
    """21 significant digits, or the marks of expected_text."""
    if isinstance(value, str) or rounded(value) is None:
        return expected_text(value)
    return mpmath.nstr(value, 21, min_fixed=1, max_fixed=0)


# Typed texts: at most 14 mantissa digits, 14 decimals and an exponent of 200.

def typed(rng, digits, exp_range=None, negative=None):
    mantissa = ''.join(rng.choice('0123456789') for _ in range(digits))
    mantissa = rng.choice('123456789') + mantissa[1:]
    point = rng.randint(1, digits)
    text = mantissa[:point] + ('.' + mantissa[point:] if point < digits else '')
    if exp_range:
        text += 'e%d' % rng.randint(*exp_range)
    if negative if negative is not None else rng.random() < 0.3:
        text = '-' + text
    return text


def value_of(text):
    return float(text)


UNARY_CASES = {
    'SquareRoot': ['2', '0.5', '1e-200', '12345678901234', '-4', '0', '9.8696044010894e200',
                   '2.2250738585072e-200'],
    'Reciprocal': ['3', '-7', '0', '1.2345678901234e-200', '9.99999999999e200', '0.1'],
    'Square': ['1.4142135623731', '-3', '1.2345678901234e100', '1.00000001'],
    'Log10': ['2', '1000', '0.001', '1.0000000000001', '0', '-1', '9.9999999999999e200',
              '1.2345678901234e-200'],
    'LogE': ['2', '0.5', '1.0000000001', '2.7182818284590', '0', '-5', '1e200', '1e-200'],
    'PowerOf10': ['0.5', '-0.3010299956640', '2.5', '200', '-200', '0.0000000000001', '308.5'],
    'PowerOfE': ['1', '-1', '0.6931471805599', '709.7', '-745.1', '710', '1e-14', '50.5'],
    'Factorial': ['2.5', '10.5', '0.5', '-0.5', '-1.5', '-2.9999999', '150.9', '149.5', '5', '22',
                  '23', '150', '151', '-3', '0.0000001', '-149.5', '100.25', '33.333333333333'],
    'ArcSin': ['0.5', '-0.5', '1', '-1', '0.9999999999999', '1e-10', '1.0000000000001',
               '0.7071067811865'],
    'ArcCos': ['0.5', '-1', '1', '0', '0.9999999999999', '-0.9999999999999', '1e-10', '2'],
    'ArcTan': ['1', '-1', '1e10', '1e-10', '0.5773502691896', '-1e200', '3.7320508075689'],
    'Sinh': ['1', '-1e-10', '20.5', '-710', '0.5', '100'],
    'Cosh': ['1', '-2.5', '1e-8', '710.4', '-30'],
    'Tanh': ['0.5', '-1e-10', '20', '-0.00001', '3.3'],
    'ArcSinh': ['-100000', '-1e8', '1e-10', '0.5', '1e200', '-3.6268604078470'],
    'ArcCosh': ['1', '1.0000000001', '1e10', '2', '0.5', '1e200'],
    'ArcTanh': ['1e-10', '-0.5', '0.9999999999999', '-0.9999999999999', '1', '-2', '0.1'],
    'IntegerPart': ['-2.7', '0.5', '1234567890123.5', '3', '-0.99999'],
    'FractionPart': ['3', '0.25', '-3.25', '2.7625', '123456.789', '12345678901.234'],
    'Not': ['5', '-5', '0', '7.9', '-1234567890123'],
    'DegreesToDms': ['1.5', '2.7625', '-1.5', '0.0002777', '359.99999', '12.345678'],
}
TRIG_TEXTS = {
    'deg': ['89.999', '90', '-90', '180', '270', '-270', '450', '45', '30', '60', '3600000.001',
            '89.99999999999', '90.00000000001', '179.99999999999', '0.0000001', '1e15', '-1e200',
            '225', '135', '1.2345678901234e17', '359.99999999999', '0.5', '-45'],
    'grad': ['99.999', '100', '-100', '200', '300', '50', '400.00000001', '199.99999999999',
             '1e18', '-350', '0.0000001', '33.333333333333'],
    'rad': ['818.51633', '3.1415926535898', '1.5707963267949', '1e22', '-1e100', '0.5',
            '6.2831853071796', '1e-10', '355', '-52174', '7.8539816339745e14'],
}
BINARY_CASES = {
    'Add': [('1.0000001', '-1'), ('0.1', '0.2'), ('1e200', '1e200'), ('12345678901234', '0.5'),
            ('-5', '5')],
    'Subtract': [('1.0000001', '1'), ('0.3', '0.1'), ('1e-200', '1e-199'), ('100', '99.99999999999')],
    'Multiply': [('0.1', '3'), ('1.2345678901234e100', '9.8765432109876e100'), ('-5', '0'),
                 ('1e-200', '1e-200'), ('1e200', '1e200')],
    'Divide': [('1', '3'), ('2', '3'), ('1', '0'), ('-7', '0.1'), ('1e200', '1e-200')],
    'Power': [('2', '10'), ('2', '0.5'), ('10', '-3'), ('1.0000001', '10000000'), ('-8', '3'),
              ('-8', '0.5'), ('0', '-1'), ('2.5', '2.5'), ('1e10', '30'), ('7', '-0.25')],
    'Root': [('27', '3'), ('2', '2'), ('1e200', '3'), ('1e-200', '7'), ('32', '5'), ('2', '0.5'),
             ('9.99e199', '3'), ('10', '1.5'), ('123456789', '9')],
    'Mod': [('7', '2'), ('-7', '2'), ('7', '-2'), ('-7', '-2'), ('8', '0'), ('6', '-2'),
            ('100', '7'), ('12.5', '5'), ('1e15', '7'), ('-1e15', '7'), ('1e20', '7'),
            ('12345678901234e6', '-97'), ('1e200', '3')],
    'Permutations': [('5', '2'), ('100', '7'), ('5', '0'), ('101', '2'), ('30', '9')],
    'Combinations': [('5', '2'), ('40', '20'), ('5', '6'), ('100', '50'), ('60', '30')],
    'And': [('-5', '7'), ('12', '10'), ('7.9', '3')],
    'Or': [('-5', '2'), ('12', '3')],
    'Xor': [('6', '3'), ('-1', '255')],
    'ShiftLeft': [('5', '1'), ('-5', '1'), ('5', '-1'), ('3', '40')],
    'ShiftRight': [('1024', '3'), ('5', '-2'), ('-100', '2')],
}


def functions_table():
    rng = random.Random(15)
    rows = []
    for name, texts in UNARY_CASES.items():
        extra = []
        for _ in range(6):
            extra.append(typed(rng, 14))
        for _ in range(3):
            extra.append(typed(rng, 14, (-30, 30)))
        if name in ('ArcSin', 'ArcCos', 'ArcTanh'):
            extra = ['0.' + typed(rng, 13, negative=False).replace('.', '') for _ in range(6)]
        if name == 'Factorial':
            extra = [typed(rng, 12, negative=False) for _ in range(6)]
            extra = [t for t in extra if abs(value_of(t)) < 150]
        if name in ('Sinh', 'Cosh', 'PowerOfE', 'PowerOf10'):
            extra = [typed(rng, 8) for _ in range(6)]
            extra = [t for t in extra if abs(value_of(t)) < 300]
        for text in texts + extra:
            units = ('deg', 'grad', 'rad') if name in ('ArcSin', 'ArcCos', 'ArcTan') and text in texts[:3] \
                else (('deg',) if name not in ('ArcSin', 'ArcCos', 'ArcTan') else ('rad', 'deg'))
            for unit in units:
                rows.append((name, unit, text, '-', expected_text(unary(name, value_of(text), unit))))
    for unit, texts in TRIG_TEXTS.items():
        extra = [typed(rng, 14, (-5, 20)) for _ in range(5)] + [typed(rng, 14) for _ in range(5)]
        for text in texts + extra:
            for name in ('Sin', 'Cos', 'Tan'):
                rows.append((name, unit, text, '-', expected_text(unary(name, value_of(text), unit))))
    for name, pairs in BINARY_CASES.items():
        extra = []
        if name in ('Add', 'Subtract', 'Multiply', 'Divide', 'Power', 'Root'):
            for _ in range(8):
                a = typed(rng, 14, (-20, 20))
                b = typed(rng, 14, None if name in ('Power', 'Root') else (-20, 20))
                if name in ('Power', 'Root'):
                    a = a.lstrip('-')
                    if name == 'Power' and abs(value_of(b)) * abs(math.log10(value_of(a))) > 250:
                        continue
                    if name == 'Root' and abs(value_of(b)) < 0.1:
                        continue
                extra.append((a, b))
        for a, b in pairs + extra:
            rows.append((name, 'deg', a, b, expected_text(binary(name, value_of(a), value_of(b)))))
    return rows


# ---------------------------------------------------------------- sweep

M64 = (1 << 64) - 1


class Sweep:
    """splitmix64, and arguments built by exact operations or one rounding
    each, so that C++ draws the same doubles."""

    def __init__(self, seed):
        self.s = seed

    def next(self):
        self.s = (self.s + 0x9E3779B97F4A7C15) & M64
        z = self.s
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & M64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & M64
        return z ^ (z >> 31)

    def unit(self):
        return math.ldexp(float((self.next() >> 11) - (1 << 52)), -52)

    def positive(self, emin, emax):
        e = emin + self.next() % (emax - emin + 1)
        m = (1 << 52) | (self.next() & ((1 << 52) - 1))
        return math.ldexp(float(m), e - 52)

    def signed(self, emin, emax):
        v = self.positive(emin, emax)
        return -v if self.next() & 1 else v


SWEEP_COUNT = 10000


def angle_args(seed):
    g = Sweep(seed)
    for i in range(SWEEP_COUNT):
        unit = 'grad' if i % 2 else 'deg'
        q = float(QUARTER[unit])
        pick = g.next() % 4
        if pick == 0:
            v = g.signed(-20, 10)
        elif pick == 1:
            v = g.signed(11, 62)
        elif pick == 2:
            k = g.next() % 81 - 40
            off = g.signed(-45, -1)
            v = k * q + off
        else:
            v = g.unit() * (4 * q)
        yield unit, v


def inverse_args(seed, tangent):
    g = Sweep(seed)
    for i in range(SWEEP_COUNT):
        unit = 'grad' if i % 2 else 'deg'
        if tangent:
            yield unit, g.signed(-60, 60)
            continue
        pick = g.next() % 3
        if pick == 0:
            v = g.unit()
        elif pick == 1:
            v = g.signed(-60, -1)
        else:
            v = 1 - g.positive(-53, -10)
            if g.next() & 1:
                v = -v
        yield unit, v


def gamma_args(seed):
    g = Sweep(seed)
    for _ in range(SWEEP_COUNT):
        pick = g.next() % 4
        if pick == 0:
            v = g.unit() * 150
        elif pick == 1:
            k = 1 + g.next() % 150
            off = g.signed(-40, -2)
            v = -float(k) + off
        elif pick == 2:
            v = g.signed(-50, 2)
        else:
            v = math.ldexp(float(g.next() >> 11), -53) * 151
        yield v


def root_args(seed):
    g = Sweep(seed)
    for _ in range(SWEEP_COUNT):
        a = g.positive(-1000, 1000)
        pick = g.next() % 3
        if pick == 0:
            b = float(2 + g.next() % 8)
        elif pick == 1:
            b = g.signed(-3, 6)
        else:
            b = 1.0 / float(2 + g.next() % 5)
        yield a, b


# Seeds: one per function, as in the sweep test.
SWEEP_SEEDS = {'Sin': 1501, 'Cos': 1502, 'Tan': 1503, 'ArcSin': 1504, 'ArcCos': 1505,
               'ArcTan': 1506, 'Factorial': 1507, 'Root': 1508}


def sweep_values():
    out = {}
    for name in ('Sin', 'Cos', 'Tan'):
        out[name] = [sweep_text(unary(name, v, unit)) for unit, v in angle_args(SWEEP_SEEDS[name])]
    for name in ('ArcSin', 'ArcCos', 'ArcTan'):
        out[name] = [sweep_text(unary(name, v, unit))
                     for unit, v in inverse_args(SWEEP_SEEDS[name], name == 'ArcTan')]
    out['Factorial'] = [sweep_text(factorial(v)) for v in gamma_args(SWEEP_SEEDS['Factorial'])]
    out['Root'] = [sweep_text(binary('Root', a, b)) for a, b in root_args(SWEEP_SEEDS['Root'])]
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    rows = functions_table()
    with open(os.path.join(OUT, 'functions.tsv'), 'w') as f:
        f.write('# Written by tools/reference/make_references.py (mpmath %s); do not edit.\n'
                % mpmath.__version__)
        f.write('# KEY\tUNIT\tLEFT\tRIGHT\tEXPECTED\n')
        for r in rows:
            f.write('\t'.join(r) + '\n')
    values = sweep_values()
    with open(os.path.join(OUT, 'sweep.txt'), 'w') as f:
        f.write('# Written by tools/reference/make_references.py (mpmath %s); do not edit.\n'
                % mpmath.__version__)
        f.write('# FUNCTION SEED COUNT, then the result for each argument (21 digits).\n')
        for name, vals in values.items():
            f.write('%s %d %d\n' % (name, SWEEP_SEEDS[name], len(vals)))
            for v in vals:
                f.write(v + '\n')
    print('%d table rows, %d sweep values' % (len(rows), sum(len(v) for v in values.values())))


if __name__ == '__main__':
    main()

// An independent check of the frame solvers: the whole plane frame (both halves of a two-slope shed,
// or the column and rafter of a single-slope structure) solved by the stiffness method, each member
// cut into 38 elements at the analysis stations. With uniform loads the nodal values of the element
// model are exact, so station moments, shears, normal forces, tie forces and displacements can be
// compared with the force-method solvers.
#pragma once

#include <array>
#include <vector>

namespace vendrix::teste {

// A small plane-frame model: nodes with three degrees of freedom (a hinge node shares the
// translations of another node), Euler-Bernoulli elements with uniform loads.
class ModeloRigidez {
public:
    int No(double x, double y);
    int NoRotulado(int outro); // same translations as `outro`, its own rotation
    void Engasta(int no);
    void Apoia(int no);        // holds both translations
    // EI, EA in kgf.m2 and kgf; px, py the load per metre of element in global axes.
    int Elemento(int i, int j, double EI, double EA, double px = 0, double py = 0);
    void Resolve();

    std::array<double, 3> Deslocamento(int no) const; // ux, uy, rotation
    // Forces inside element e at its start (fim false) or end: N tension positive, M with tension on
    // the side opposite the local y axis positive, V = dM/ds.
    struct Esforcos {
        double N = 0, V = 0, M = 0;
    };
    Esforcos EsforcosElemento(int e, bool fim) const;

private:
    struct NoDados {
        double x, y;
        std::array<int, 3> gl;
    };
    struct ElementoDados {
        int i, j;
        double EI, EA, px, py;
    };
    std::vector<NoDados> nos_;
    std::vector<ElementoDados> elems_;
    std::vector<bool> preso_;
    std::vector<double> u_;
    std::vector<std::array<double, 6>> forcasLocais_;
    int graus_ = 0;
};

// Station values of one member (39 stations), as the analysis files hold them for the left half.
struct MembroRigidez {
    std::array<double, 39> Momento{}, Cortante{}, Normal{}, Deslocamento{};
};

struct ResultadoRigidez {
    MembroRigidez PilarEsquerdo, VigaEsquerda, PilarDireito, VigaDireita;
    double ForcaTirante = 0; // tension positive
};

struct PorticoRigidez {
    double Vao = 16, PeDireito = 6, Angulo = 0.2;
    double Ec = 25000.0 * 100000; // kgf/m2
    double InerciaPilar = 0.001, InerciaViga = 0.001; // m4, constant along each member
    double RigidezTirante = 0;  // EA of the tie rod (kgf); 0 without tie rod
    bool Rotulada = false;      // ridge hinge
    // Loads: vertical q per metre of rafter (downward), horizontal w per metre of column (towards +x).
    double QEsquerda = 0, QDireita = 0, WEsquerda = 0, WDireita = 0;
};

// The two-slope shed: right-half values are given in the mirrored convention of the analysis files
// (stations from the right column's base and the right eave; displacements towards the inside).
ResultadoRigidez ResolveDuasAguasRigidez(const PorticoRigidez& p);
// The single-slope structure: column fixed at its base, rafter's far end held (lateral extension)
// or free (lateral shelter). Only the left members are filled.
ResultadoRigidez ResolveUmaAguaRigidez(const PorticoRigidez& p, bool extremidadePresa);

} // namespace vendrix::teste
